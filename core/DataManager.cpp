#include "core/DataManager.hpp"

#include "core/SingletonInstance.hpp"
#include "engine/settings/Settings.hpp"

namespace Tarvel {

DataManager::User::User() {
    score.SetTraceName("score");
    // Lives as long as the user, that is, the running game (its runtime).
    score.SubscribeChanges([](const long long& v) { engine::Settings::Current().SetInt64("score", v); })
        .Release();
}

DataManager::DataManager(Key key) : Singleton(key), USER(std::make_unique<User>()) {}

template class Singleton<DataManager>;

}  // namespace Tarvel
