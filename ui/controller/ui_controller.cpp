#include "ui/controller/ui_controller.h"

#include "engine/ui/rect_transform.h"
#include "ui/progress/level_progress.h"

void UIController::Awake() {
  if (!instance) instance = this;
}

void UIController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void UIController::HandleLevelProgressForMultiScene() {
  if (!levelProgress) return;
  auto* rect = dynamic_cast<eng::RectTransform*>(levelProgress->transform());
  if (rect) rect->SetAnchoredPosition({kNarrowProgressX, kNarrowProgressY});
}
