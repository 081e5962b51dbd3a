// The runtime owns the systems handed to it: they go with it, after its objects and newest first,
// while Runtime::Current() still answers, so a test starts clean by making a new runtime.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/System.hpp"
#include "engine/core/Systems.hpp"

namespace {

using engine::Runtime;

std::vector<std::string> g_log;

struct Named : engine::System {
    explicit Named(std::string n) : name(std::move(n)) {}
    ~Named() override {
        const bool found = Runtime::Exists() && engine::Systems::Find<Named>() == this;
        g_log.push_back(name + (found ? " goes, still found" : " goes"));
        if (Runtime::Exists()) engine::Systems::Withdraw(this);
    }
    void BeginFrame() override { g_log.push_back(name + " runs"); }
    std::string name;
};

struct Leaving : engine::Component {
    void OnDestroy() override { g_log.push_back("object goes"); }
};

TEST(RuntimeSystemsTest, AdoptedSystemsRunAndGoAfterTheObjectsNewestFirst) {
    g_log.clear();
    {
        Runtime rt;
        rt.Scenes().Register("S", [](engine::Scene&) {});
        rt.Scenes().LoadScene("S");
        Named& first = rt.Adopt(std::make_unique<Named>("first"));
        rt.Keep(std::make_unique<Named>("kept"));  // owned, not run
        rt.Adopt(std::make_unique<Named>("last"));
        rt.Systems().Provide(&first);
        rt.RunFrame(Runtime::kFixedDelta);
        rt.CreateObject("O")->AddComponent<Leaving>();
        EXPECT_EQ(g_log, (std::vector<std::string>{"first runs", "last runs"}));
        g_log.clear();
    }
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"object goes", "last goes", "kept goes", "first goes, still found"}));
    EXPECT_FALSE(Runtime::Exists());
    Runtime fresh;
    EXPECT_EQ(fresh.Systems().Find<Named>(), nullptr);
}

}  // namespace
