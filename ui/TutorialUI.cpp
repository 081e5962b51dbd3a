/*
 * Runs the base panel set-up and adds nothing to it.
 */
#include "ui/TutorialUI.hpp"

namespace Tarvel {

void TutorialUI::Init() {
    UIBase::Init();
}

}  // namespace Tarvel
