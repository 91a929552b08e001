#include "engine/platform/share_sheet.h"

namespace eng {
namespace {

std::shared_ptr<ShareSheetBackend>& SheetBackend() {
  static std::shared_ptr<ShareSheetBackend> backend = std::make_shared<RecordingShareSheet>();
  return backend;
}

}  // namespace

void ShareSheet::Show(const SharePayload& payload) {
  // A copy keeps the backend alive should showing the sheet install another one.
  std::shared_ptr<ShareSheetBackend> backend = SheetBackend();
  backend->Show(payload);
}

ShareSheetBackend& ShareSheet::Install(std::shared_ptr<ShareSheetBackend> backend) {
  SheetBackend() = backend ? std::move(backend) : std::make_shared<RecordingShareSheet>();
  return *SheetBackend();
}

RecordingShareSheet* ShareSheet::recording() {
  return dynamic_cast<RecordingShareSheet*>(SheetBackend().get());
}

}  // namespace eng
