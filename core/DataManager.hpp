#pragma once
// The player's data that outlives a run: the recorded score, kept in the stored settings.
#include <memory>
#include <optional>
#include <string>

#include "core/Singleton.hpp"
#include "engine/rx/ReactiveProperty.hpp"

namespace Tarvel {

class DataManager : public Singleton<DataManager> {
public:
    class User {
    public:
        User();
        engine::StringReactiveProperty token;
        // Every change is written under "score" at once, inside the assignment.
        engine::LongReactiveProperty score{0};
    };

    const std::unique_ptr<User> USER;

protected:
    explicit DataManager(Key key);
};

extern template class Singleton<DataManager>;

}  // namespace Tarvel
