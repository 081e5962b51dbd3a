#pragma once
// A runtime with a physics world stepping once per frame, and small builders for test objects.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/physics/SpringJoint2D.hpp"

namespace physics_test {

using engine::BodyType;
using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Collider2D;
using engine::PhysicsWorld;
using engine::Rigidbody2D;
using engine::Runtime;
using engine::SceneObject;
using engine::SpringJoint2D;
using engine::Vec2;
using engine::Vec3;

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() { rt.AddSystem(&physics); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.RunFrame(Runtime::kFixedDelta);
    }

    SceneObject* Make(const std::string& name, Vec2 at) {
        SceneObject* o = rt.CreateObject(name);
        o->GetTransform().SetPosition({at.x, at.y, 0});
        return o;
    }

    // A dynamic ball with a solid (or trigger) circle.
    Rigidbody2D* Ball(const std::string& name, Vec2 at, float radius = 0.5f, bool trigger = false) {
        SceneObject* o = Make(name, at);
        auto* rb = o->AddComponent<Rigidbody2D>();
        auto* c = o->AddComponent<CircleCollider2D>();
        c->SetRadius(radius);
        c->SetTrigger(trigger);
        return rb;
    }

    // A trigger box on a static body of its own (no Rigidbody2D), as the game's blocks are.
    BoxCollider2D* TriggerBox(const std::string& name, Vec2 at, Vec2 size = {1, 1}) {
        auto* box = Make(name, at)->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetTrigger(true);
        return box;
    }

    Runtime rt;
    PhysicsWorld physics;
};

}  // namespace physics_test
