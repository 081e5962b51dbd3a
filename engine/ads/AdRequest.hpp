#pragma once
// An ad request. The game only ever sends the default one, so the builder takes nothing.
namespace engine {

class AdRequest {
public:
    class Builder {
    public:
        AdRequest Build() const { return AdRequest(); }
    };
};

}  // namespace engine
