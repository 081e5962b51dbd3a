#pragma once
// What the ad events carry.
#include <string>

namespace engine {

struct AdFailedToLoadEventArgs {
    std::string message;  // why the request did not fill
};

// The reward a rewarded video grants once watched to the end.
struct Reward {
    std::string type;
    double amount = 0.0;
};

}  // namespace engine
