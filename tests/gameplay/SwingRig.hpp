#pragma once
// The ball from its template hanging from one anchor point from its template, under a main camera
// at the origin: no stage, no next point, so a fling flies as far as the tuning takes it.
#include "StageFixture.hpp"
#include "content/Tuning.hpp"
#include "content/templates/StageTemplates.hpp"
#include "engine/core/Runtime.hpp"

namespace stagetest {

class SwingRig : public StageFixture {
protected:
    // Builds the rig and lets the ball settle on its spring.
    void Hang(float frequency = content::tuning::kSpringFrequency) {
        rt.Scenes().Replace("Rig", [](engine::Scene&) {});
        rt.Scenes().LoadScene("Rig");
        engine::SceneObject* cam = rt.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform().SetPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>();
        anchor = rt.Instantiate(content::templates::AnchorPoint(), {0, 0, 0})
                     ->GetComponent<Tarvel::PointController>();
        engine::SceneObject* ball = rt.Instantiate(content::templates::Ball(), {0, 0, 0});
        auto* joint = ball->GetComponent<engine::SpringJoint2D>();
        joint->SetFrequency(frequency);
        joint->SetConnectedBody(anchor->Body());
        doc._prePoint = anchor;
        RunFor(4.0);
    }
    engine::Rigidbody2D* Body() const { return Ball()->GetComponent<engine::Rigidbody2D>(); }

    // Flings from `offset` below/beside the anchor and follows the free flight: the highest point
    // reached above the anchor.
    float PeakAfterFling(engine::Vec3 offset) {
        Fling(offset);
        float peak = -1e9f;
        for (int i = 0; i < 600 && Ball(); ++i) {
            Frames();
            if (!Ball()) break;
            if (!Joint()->Enabled()) peak = std::max(peak, BallPos().y);
            if (!Joint()->Enabled() && Body()->Velocity().y < 0) break;
        }
        return peak;
    }

    Tarvel::PointController* anchor = nullptr;
};

}  // namespace stagetest
