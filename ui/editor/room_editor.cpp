#include "ui/editor/room_editor.h"

#include <algorithm>
#include <cmath>

#include "core/level/game_controller.h"
#include "engine/io/resources.h"
#include "engine/platform/input.h"
#include "engine/prefab/asset.h"
#include "engine/prefab/instantiate.h"
#include "engine/prefab/json_text.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/ui/code_built_ui.h"
#include "engine/ui/line_editor.h"
#include "engine/ui/ui_image.h"
#include "ui/controller/ui_controller.h"
#include "ui/editor/room/room_link.h"
#include "ui/editor/room/room_onscreen.h"
#include "ui/editor/room/room_shelf.h"
#include "ui/editor/room/room_template.h"
#include "ui/gameplay/game_play.h"
#include "ui/home/home.h"

namespace {

using eng::Json;
using eng::Vec2;

constexpr eng::Color kInk{0.353f, 0.18f, 0.086f, 1};  // the captions' dark ink
constexpr eng::Color kPanel{1, 0.96f, 0.88f, 0.92f};  // the cream of the panels
constexpr eng::Color kArmed{1, 0.8f, 0.3f, 1};
constexpr eng::Color kField{1, 1, 1, 1};  // a text field, whiter than the buttons
constexpr int kPaletteColumns = 9;
constexpr size_t kShelfTitleChars = 22;  // what a shelf button shows of a room's title
constexpr Vec2 kPaletteButton{114, 58};
constexpr Vec2 kBarButton{114, 80};

// The room as the level will look, and nothing of how it behaves: the template's objects with
// their sprites and lines only, so the drawing neither moves nor catches the hand.
Json LookOnly(const Json& object) {
  Json out = object;
  Json components = Json::array();
  for (const Json& c : object.value("components", Json::array())) {
    const std::string type = c.value("type", "");
    if (type == "SpriteRenderer" || type == "LineRenderer") components.push_back(c);
  }
  out.erase("components");
  if (!components.empty()) out["components"] = components;
  if (object.contains("children")) {
    Json children = Json::array();
    for (const Json& child : object["children"]) children.push_back(LookOnly(child));
    out["children"] = children;
  }
  return out;
}

// The rooms differ in their title alone, which is not drawn.
bool SameButTitle(const Room& a, const Room& b) {
  if (a.kept == b.kept) return a == b;
  Json aKept = a.kept, bKept = b.kept;
  aKept.erase("title");
  bKept.erase("title");
  if (aKept != bKept) return false;
  Room retitled = a;
  retitled.kept = b.kept;
  return retitled == b;
}

std::string Shown(const Json& v) {
  if (v.is_number_float()) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v.get<double>());
    return text;
  }
  return v.dump();
}

}  // namespace

void RoomEditor::Reflect(eng::Fields<RoomEditor>& f) {
  f.Add("levelParent", &RoomEditor::levelParent);
  f.Method("OnClickOpenFromHome", &RoomEditor::OnClickOpenFromHome);
  f.Method("OnClickBack", &RoomEditor::OnClickBack);
  f.Method("OnClickPlay", &RoomEditor::OnClickPlay);
  f.Method("OnClickEdit", &RoomEditor::OnClickEdit);
}

eng::Button* RoomEditor::AddButton(eng::GameObject* parent, const std::string& caption, Vec2 anchor,
                                   Vec2 center, Vec2 size, std::function<void()> click) {
  eng::RectTransform* box = eng::CreateUiBox(scene(), caption, parent, anchor, center, size);
  box->gameObject()->AddComponent<eng::UiImage>()->color = kPanel;
  eng::Button* button = box->gameObject()->AddComponent<eng::Button>();
  eng::CreateUiLabel(scene(), "Caption", box->gameObject(), {0.5f, 0.5f}, {0, 0}, size, caption,
                     size.y > 70 ? 34 : 24, kInk)
      ->wrap = false;
  button->onClick.AddListener(std::move(click));
  return button;
}

void RoomEditor::Build() {
  built_ = true;
  eng::GameObject* root = gameObject();
  eng::Ref<RoomEditor> self = this;
  auto act = [self](void (RoomEditor::*method)()) {
    return [self, method] {
      if (self) (self.get()->*method)();
    };
  };
  auto edit = [self](std::function<void(RoomEdits&)> change) {
    return [self, change] {
      if (self) change(self->edits_);
    };
  };
  // The bar above the room.
  editBar_ =
      eng::CreateUiBox(scene(), "EditBar", root, {0.5f, 1}, {0, -70}, {1080, 100})->gameObject();
  const std::vector<std::pair<const char*, std::function<void()>>> bar = {
      {"Back", act(&RoomEditor::OnClickBack)},
      {"Undo", edit([](RoomEdits& e) { e.Undo(); })},
      {"Redo", edit([](RoomEdits& e) { e.Redo(); })},
      {"Add",
       [self] {
         if (self) self->palette_->SetActive(!self->palette_->activeSelf());
       }},
      {"Delete", edit([](RoomEdits& e) { e.DeleteSelected(); })},
      {"Turn", edit([](RoomEdits& e) {
         if (const RoomPiece* p = e.selectedPiece())
           e.TurnSelected(p->Get("angle").is_number() ? p->Get("angle").get<double>() + 15 : 0);
       })},
      {"Bigger", edit([](RoomEdits& e) {
         const RoomPiece* p = e.selectedPiece();
         const Json size = p ? p->Get("size") : Json();
         if (size.is_array())
           e.ResizeSelected(size[0].get<double>() + 0.2, size[1].get<double>() + 0.2);
         if (size.is_number()) e.ResizeSelected(size.get<double>() + 0.1, 0);
       })},
      {"Smaller", edit([](RoomEdits& e) {
         const RoomPiece* p = e.selectedPiece();
         const Json size = p ? p->Get("size") : Json();
         if (size.is_array())
           e.ResizeSelected(size[0].get<double>() - 0.2, size[1].get<double>() - 0.2);
         if (size.is_number()) e.ResizeSelected(size.get<double>() - 0.1, 0);
       })},
      {"Play", act(&RoomEditor::OnClickPlay)},
  };
  for (size_t i = 0; i < bar.size(); ++i) {
    const float x = (static_cast<float>(i) - (bar.size() - 1) / 2.0f) * (kBarButton.x + 6);
    AddButton(editBar_.get(), bar[i].first, {0.5f, 0.5f}, {x, 0}, kBarButton, bar[i].second);
  }
  checkText_ = eng::CreateUiLabel(scene(), "Check", editBar_.get(), {0.5f, 0.5f}, {0, -80},
                                  {1040, 50}, "", 30, kInk);
  pieceText_ = eng::CreateUiLabel(scene(), "Piece", editBar_.get(), {0.5f, 0.5f}, {0, -125},
                                  {1040, 44}, "", 24, kInk);
  // The room's keeping (the shelf, the share link) and the field panel: Field picks the next
  // field of the picked piece, - and + step it.
  auto step = [self](int direction) {
    return [self, direction] {
      if (self) self->StepField(direction);
    };
  };
  const std::vector<std::pair<const char*, std::function<void()>>> keeping = {
      {"Save", act(&RoomEditor::OnClickSave)},
      {"Rooms", act(&RoomEditor::OnClickRooms)},
      {"Share", act(&RoomEditor::OnClickShare)},
      {"Theme", edit([](RoomEdits& e) { e.NextTheme(); })},
      {"Solve", act(&RoomEditor::OnClickSolve)},
#ifndef __EMSCRIPTEN__
      // The page has only the game's own search; the desktop chooses.
      {"In game",
       [self] {
         if (self) self->SetSolveInGame(!self->solveInGame_);
       }},
#endif
      {"Field", act(&RoomEditor::NextField)},
      {"-", step(-1)},
      {"+", step(1)},
  };
  for (size_t i = 0; i < keeping.size(); ++i) {
    const float x = (static_cast<float>(i) - (keeping.size() - 1) / 2.0f) * 118;
    eng::Button* button = AddButton(editBar_.get(), keeping[i].first, {0.5f, 0.5f}, {x, -185},
                                    {112, 58}, keeping[i].second);
    if (std::string(keeping[i].first) == "In game") inGameButton_ = button->gameObject();
  }
  SetSolveInGame(solveInGame_);
  // The room's title: typed in, committed by Enter or by a touch anywhere else.
  titleField_ = eng::CreateUiTextField(scene(), "Title", editBar_.get(), {0.5f, 0.5f}, {0, -250},
                                       {560, 52}, "Name this room", 28, kField, kInk);
  titleField_->characterLimit = static_cast<int>(kRoomMaxTitleChars);
  titleField_->onSubmit.AddListener([self] {
    if (!self || self->titleField_->text == RoomTitle(self->edits_.room())) return;
    self->edits_.SetTitle(self->titleField_->text);
    eng::Log::Info("the room's title: \"" + self->titleField_->text + "\"");
  });
  shelfList_ =
      eng::CreateUiBox(scene(), "Shelf", editBar_.get(), {0.5f, 0.5f}, {0, -460}, {420, 360})
          ->gameObject();
  shelfList_->AddComponent<eng::UiImage>()->color = {0.42f, 0.25f, 0.16f, 0.85f};
  shelfList_->SetActive(false);
  // The palette, under the bar while it is open: a button a kind.
  // Its top stays under the bar however many rows the kinds take.
  const auto& kinds = RoomPieceKinds();
  const int rows = (static_cast<int>(kinds.size()) + kPaletteColumns - 1) / kPaletteColumns;
  const float height = static_cast<float>(rows) * (kPaletteButton.y + 4) + 14;
  palette_ = eng::CreateUiBox(scene(), "Palette", editBar_.get(), {0.5f, 0.5f},
                              {0, -160 - height / 2}, {1080, height})
                 ->gameObject();
  palette_->AddComponent<eng::UiImage>()->color = {0.42f, 0.25f, 0.16f, 0.85f};
  for (size_t i = 0; i < kinds.size(); ++i) {
    const int row = static_cast<int>(i) / kPaletteColumns,
              column = static_cast<int>(i) % kPaletteColumns;
    const float x = (column - (kPaletteColumns - 1) / 2.0f) * (kPaletteButton.x + 4);
    const float y = ((rows - 1) / 2.0f - static_cast<float>(row)) * (kPaletteButton.y + 4);
    const RoomPieceKind* kind = &kinds[i];
    AddButton(palette_.get(), kind->name, {0.5f, 0.5f}, {x, y}, kPaletteButton, [self, kind] {
      if (self) self->ChooseKind(self->armed_ == kind ? nullptr : kind);
    });
  }
  // While the room is played: back to the editor, and the outcome.
  playBar_ =
      eng::CreateUiBox(scene(), "PlayBar", root, {0.5f, 1}, {0, -70}, {1080, 100})->gameObject();
  AddButton(playBar_.get(), "Edit", {0.5f, 0.5f}, {-440, 0}, {180, 90},
            act(&RoomEditor::OnClickEdit));
  outcomeText_ = eng::CreateUiLabel(scene(), "Outcome", playBar_.get(), {0.5f, 0.5f}, {100, 0},
                                    {700, 80}, "", 44, kInk);
  playBar_->SetActive(false);
  palette_->SetActive(false);
}

void RoomEditor::OnClickSave() {
  RoomShelf shelf;
  if (savedName_.empty()) savedName_ = shelf.NewName();
  std::string error;
  if (shelf.Save(savedName_, edits_.room(), error)) {
    eng::Log::Info("saved the room as \"" + savedName_ + "\"");
    pieceText_->text = "Saved as " + savedName_;
  } else {
    eng::Log::Error(error);
    pieceText_->text = "Not saved: " + error;
  }
  if (shelfList_->activeSelf()) FillShelfList();
}

void RoomEditor::OnClickSolve() {
  std::string why = edits_.Problem();
  if (why.empty() && (search_ || (solver_ && solver_->running())))
    why = "the solver is still at work";
  if (!why.empty()) {
    eng::Log::Info("solver: " + why);
    pieceText_->text = "Not solved: " + why;
    return;
  }
  if (!solveInGame_) {
    if (!solver_) solver_ = std::make_unique<RoomSolver>();
    if (solver_->Start(edits_.room(), why)) {
      asked_ = edits_.room();
      eng::Log::Info("solver: searching the room");
      pieceText_->text = "Solving...";
      return;
    }
    // The tools cannot run here (no python3, no release build): the game searches itself.
    eng::Log::Info("solver: " + why + "; the game searches the room itself");
  }
  search_ = std::make_unique<RoomSearch>(edits_.room());
  asked_ = edits_.room();
  eng::Log::Info("solver: searching the room in the game");
  pieceText_->text = "Solving...";
}

void RoomEditor::SetSolveInGame(bool inGame) {
  solveInGame_ = inGame;
  if (!inGameButton_) return;
  if (auto* image = inGameButton_->GetComponent<eng::UiImage>())
    image->color = inGame ? kArmed : kPanel;
}

void RoomEditor::TakeSolverAnswer() {
  if (search_) {
    search_->Slice();
    if (search_->done()) {
      const RoomSolverAnswer answer = search_->answer();
      search_.reset();
      ShowAnswer(answer);
    }
  }
  std::optional<RoomSolverAnswer> answer = solver_ ? solver_->Take() : std::nullopt;
  if (answer) ShowAnswer(*answer);
}

void RoomEditor::ShowAnswer(const RoomSolverAnswer& answer) {
  // A path found for the room as it was is no solution of the room as it is now.
  Room now = edits_.room();
  now.solution = asked_.solution;
  if (answer.won && !(now == asked_)) {
    eng::Log::Info("solver: the room changed while it was solved");
    pieceText_->text = "Not solved: the room changed meanwhile; Solve again";
    return;
  }
  if (!answer.won) {
    eng::Log::Info("solver: " + answer.why);
    pieceText_->text = "Not solved: " + answer.why;
    return;
  }
  char line[160];
  std::snprintf(line, sizeof line, "Solved: fewest legs %d%s, %.0f%% of likely paths win",
                answer.legs, answer.timed ? " with a hold" : "", answer.winShare * 100);
  eng::Log::Info(std::string("solver: ") + line);
  Room solved = edits_.room();
  solved.solution = answer.path;
  solved_ = answer.path;
  edits_.Replace(std::move(solved));
  Refresh();
  pieceText_->text = line;
}

void RoomEditor::NextField() {
  const RoomPiece* piece = edits_.selectedPiece();
  if (!piece) return;
  field_ = (field_ + 1) % static_cast<int>(piece->kind->fields.size());
  shownSelection_ = -2;  // the panel's line shows the field picked
}

void RoomEditor::StepField(int direction) {
  const RoomPiece* piece = edits_.selectedPiece();
  if (!piece || field_ >= static_cast<int>(piece->kind->fields.size())) return;
  std::string error;
  if (!edits_.StepField(piece->kind->fields[field_].name, direction, error))
    checkText_->text = error;
}

void RoomEditor::OnClickRooms() {
  shelfList_->SetActive(!shelfList_->activeSelf());
  if (shelfList_->activeSelf()) FillShelfList();
}

void RoomEditor::FillShelfList() {
  for (const auto& child : shelfList_->children()) scene().Destroy(child.get());
  const std::vector<RoomShelf::Entry> rooms = RoomShelf().Entries();
  if (rooms.empty()) {
    eng::CreateUiLabel(scene(), "None", shelfList_.get(), {0.5f, 0.5f}, {0, 0}, {400, 60},
                       "No saved rooms yet", 28, {1, 1, 1, 1});
  }
  eng::Ref<RoomEditor> self = this;
  // The first eight: a shelf longer than that scrolls off, newest names last.
  for (size_t i = 0; i < rooms.size() && i < 8; ++i) {
    const std::string name = rooms[i].name;
    // A titled room shows its title (as much as the button holds), its file's name after it;
    // the button keeps the name.
    eng::LineEditor title(kShelfTitleChars);
    title.SetText(rooms[i].title);
    const std::string shown =
        title.text() + (eng::Utf8Length(rooms[i].title) > kShelfTitleChars ? "\u2026" : "");
    const std::string label = shown.empty() ? name : shown + "  (" + name + ")";
    eng::Button* open =
        AddButton(shelfList_.get(), label, {0.5f, 1}, {0, -40.0f - static_cast<float>(i) * 42},
                  {400, 38}, [self, name] {
                    if (!self) return;
                    Room room;
                    std::string error;
                    if (!RoomShelf().Open(name, room, error)) {
                      eng::Log::Error(error);
                      return;
                    }
                    self->OpenRoom(std::move(room));
                    self->savedName_ = name;
                    self->shelfList_->SetActive(false);
                  });
    open->gameObject()->SetName(name);
  }
}

std::string RoomEditor::shareFragment() const {
  return std::string("#") + kRoomLinkKey + RoomToLink(edits_.room());
}

void RoomEditor::OnClickShare() {
  const std::string fragment = shareFragment();
  eng::Log::Info("room link: " + fragment);
  std::string shown = "Link: ";
  shown += fragment.substr(0, 60);
  if (fragment.size() > 60) shown += "...";
  pieceText_->text = shown;
}

bool RoomEditor::PlayShared(const std::string& link) {
  std::optional<Room> room = LoadRoomLink(link);
  if (!room) return false;
  // Whatever screen the page opened on gives way to the room.
  if (UIController* ui = UIController::instance) {
    if (ui->home) ui->home->OnClose();
    if (ui->gamePlay) ui->gamePlay->OnClose();
  }
  eng::Log::Info("playing a shared room");
  edits_ = RoomEdits(std::move(*room));
  savedName_.clear();
  ShowScreen(true);
  StartPlay(false);
  return true;
}

void RoomEditor::ChooseKind(const RoomPieceKind* kind) {
  armed_ = kind;
  if (!palette_) return;
  // The palette closes on a choice; its button is lit until a touch in the room places it.
  if (kind) palette_->SetActive(false);
  for (const auto& child : palette_->children()) {
    if (eng::UiImage* face = child->GetComponent<eng::UiImage>()) {
      face->color = kind && child->name() == kind->name ? kArmed : kPanel;
    }
  }
}

void RoomEditor::OpenRoom(Room room) {
  edits_.Replace(std::move(room));
}

std::string RoomEditor::checkLine() const {
  return CheckLineOf(RoomTemplateJson(edits_.room(), "Room"));
}

std::string RoomEditor::CheckLineOf(const Json& roomTemplate) const {
  std::string problem = edits_.Problem();
  if (problem.empty()) problem = OffScreenLine(roomTemplate);
  return problem.empty() ? "Ready to play" : problem;
}

std::string RoomEditor::CheckLineNow() const {
  std::string problem = edits_.Problem();
  if (problem.empty()) problem = offScreen_;
  return problem.empty() ? "Ready to play" : problem;
}

std::string RoomEditor::OffScreenLine(const Json& roomTemplate) const {
  return OffScreenOf(roomTemplate, nullptr);
}

std::string RoomEditor::OffScreenOf(const Json& roomTemplate, std::string* offender) const {
  // The play area is measured once on the game scene's file, as levelgen measures it.
  static const std::optional<RoomScreenLayout> layout = [] {
    std::string why;
    const std::optional<std::string> text =
        eng::Resources::ReadFile(eng::Resources::FileFor("Main", ".json"), &why);
    Json scene;
    RoomScreenLayout read;
    if (!text || !eng::ParseJsonText(*text, scene, why) ||
        !RoomScreenLayout::FromScene(scene, read, why)) {
      eng::Log::Error("editor: cannot measure the play area: " + why);
      return std::optional<RoomScreenLayout>();
    }
    return std::optional<RoomScreenLayout>(read);
  }();
  if (!layout) {
    if (offender) offender->clear();
    return "";
  }
  const RoomArtSize artSize = [](const std::string& art, eng::Vec2& size) {
    std::string error;
    std::shared_ptr<eng::Sprite> sprite = eng::AssetLoaders::Load<eng::Sprite>(art, error);
    if (!sprite) return false;
    size = sprite->size();
    return true;
  };
  return RoomOffScreen("room", roomTemplate, *layout, artSize, offender);
}

void RoomEditor::OnDestroy() {
  editing = false;
}

void RoomEditor::ShowScreen(bool shown) {
  if (!built_) Build();
  gameObject()->SetActive(shown);
  editing = shown;
  if (!shown) ClearDrawing();
  shownSelection_ = -2;  // redraw on the next frame
}

void RoomEditor::AfterScreenFade(std::function<void(RoomEditor&, UIController&)> act) {
  UIController* ui = UIController::instance;
  if (!ui) return;
  eng::Ref<RoomEditor> self = this;
  ui->StartFadeScreen([self, act] {
    UIController* screens = UIController::instance;
    if (self && screens) act(*self.get(), *screens);
  });
}

void RoomEditor::OnClickOpenFromHome() {
  AfterScreenFade([](RoomEditor& editor, UIController& screens) {
    if (screens.home) screens.home->OnClose();
    if (GameController* game = GameController::instance) game->DestroyLevel();
    editor.ShowScreen(true);
    editor.Refresh();
  });
}

void RoomEditor::OnClickBack() {
  AfterScreenFade([](RoomEditor& editor, UIController& screens) {
    editor.ShowScreen(false);
    if (screens.home) screens.home->OnOpen();
  });
}

void RoomEditor::OnClickPlay() {
  StartPlay(true);
}

void RoomEditor::StartPlay(bool fade) {
  if (!edits_.Problem().empty() || playing_) return;
  std::shared_ptr<eng::Template> room = RoomTemplate(edits_.room(), "Room");
  UIController* ui = UIController::instance;
  GameController* game = GameController::instance;
  if (!room || !ui || !game) return;
  eng::Ref<RoomEditor> self = this;
  playing_ = true;
  auto play = [self, room] {
    GameController* controller = GameController::instance;
    if (!self || !controller) return;
    self->ClearDrawing();
    self->editBar_->SetActive(false);
    self->playBar_->SetActive(true);
    self->outcomeText_->text = "";
    self->finger_.clear();
    controller->PlayRoom(room, [self](bool won) {
      if (!self) return;
      self->outcomeText_->text =
          won ? "Won! That path is the room's solution" : "Lost. Edit and try again";
      eng::Log::Info(won ? "room won" : "room lost");
      if (won && self->finger_.size() >= 2) {
        Room solved = self->edits_.room();
        solved.solution = self->finger_;
        self->edits_.Replace(std::move(solved));
      }
    });
  };
  if (fade) {
    ui->StartFadeScreen(play);
  } else {
    play();
  }
}

void RoomEditor::OnClickEdit() {
  if (!playing_) return;
  AfterScreenFade([](RoomEditor& editor, UIController& screens) {
    if (GameController* game = GameController::instance) game->DestroyLevel();
    screens.SetState(State::None);
    editor.playing_ = false;
    editor.playBar_->SetActive(false);
    editor.editBar_->SetActive(true);
    editor.shownSelection_ = -2;
    editor.Refresh();
  });
}

bool RoomEditor::TouchInRoom(double& x, double& y) const {
  eng::Camera* camera = eng::Camera::main();
  if (!camera || !levelParent) return false;
  const eng::Vec3 world = camera->ScreenToWorldPoint({eng::Input::mousePosition(), 0});
  const eng::Vec3 local = levelParent->transform()->InverseTransformPoint(world);
  x = local.x;
  y = local.y;
  return true;
}

void RoomEditor::RecordFinger() {
  double x = 0, y = 0;
  if (!TouchInRoom(x, y)) return;
  const RoomPathPoint here{std::round(x * 100) / 100, std::round(y * 100) / 100, std::nullopt};
  if (eng::Input::GetMouseButtonDown(0)) {
    finger_ = {here};
    fingerFrames_ = 0;
  } else if (!finger_.empty() && finger_.size() < kRoomMaxPathPoints - 1 &&
             (eng::Input::GetMouseButtonUp(0) ||
              (eng::Input::GetMouseButton(0) && ++fingerFrames_ % 6 == 0))) {
    if (!(finger_.back() == here)) finger_.push_back(here);
  }
}

bool RoomEditor::HandleAt(double x, double y, RoomEdits::Handle& out) const {
  // Handles are small: within half the pick radius, so the piece under them can still be taken.
  for (const RoomEdits::Handle& h : edits_.Handles()) {
    if (std::hypot(h.x - x, h.y - y) <= RoomEdits::kPickRadius / 2) return (out = h), true;
  }
  return false;
}

void RoomEditor::Update() {
  // The field shows the room's title whenever it is not being typed (an undo, a room opened).
  if (eng::TextField* title = titleField_.get(); title && !title->isFocused()) {
    const std::string now = RoomTitle(edits_.room());
    if (title->text != now) title->SetText(now);
  }
  if (playing_) {
    RecordFinger();
    return;
  }
  TakeSolverAnswer();
  double x = 0, y = 0;
  if (eng::Input::GetMouseButtonDown(0) && TouchInRoom(x, y)) {
    const Room& room = edits_.room();
    if (armed_) {
      edits_.Place(*armed_, x, y);
      ChooseKind(nullptr);
      held_ = Held::Piece;
    } else if (HandleAt(x, y, handle_)) {
      held_ = Held::Handle;
    } else if (std::hypot(room.hand.first - x, room.hand.second - y) <= RoomEdits::kPickRadius) {
      held_ = Held::Hand;
    } else if (std::hypot(room.shoulder.first - x, room.shoulder.second - y) <=
               RoomEdits::kPickRadius) {
      held_ = Held::Shoulder;
    } else {
      edits_.Select(edits_.PieceAt(x, y));
      held_ = edits_.selected() >= 0 ? Held::Piece : Held::Nothing;
    }
    if (held_ != Held::Nothing) edits_.BeginChange();
  } else if (held_ != Held::Nothing && eng::Input::GetMouseButton(0) && TouchInRoom(x, y)) {
    if (held_ == Held::Piece) edits_.MoveSelectedTo(x, y);
    if (held_ == Held::Handle) {
      edits_.MoveHandle(handle_, x, y);
      handle_.x = x;
      handle_.y = y;
    }
    if (held_ == Held::Hand) edits_.MoveArm("hand", x, y);
    if (held_ == Held::Shoulder) edits_.MoveArm("shoulder", x, y);
  }
  if (held_ != Held::Nothing && !eng::Input::GetMouseButton(0)) {
    edits_.EndChange();
    held_ = Held::Nothing;
  }
  Refresh();
}

namespace {

// The drawn object of the room's piece at index: the template names a piece by its list and
// its number there (Walls/Wall3, Traps/Saw2, Traps/Beacon1 for the first hazard, Gadgets/Post1).
std::string DrawnPath(const Room& room, int index) {
  const RoomPiece& piece = room.pieces[index];
  const std::string list = piece.kind->list;
  int number = 1;
  for (int i = 0; i < index; ++i) number += std::string(room.pieces[i].kind->list) == list ? 1 : 0;
  std::string name = list == "hazards" ? piece.kind->sourceKind : piece.kind->name;
  if (list == "walls") name = "wall";
  if (list == "pickups") name = "pickup";
  // A rope is its pin, its line and its weight (or the gem it holds): drawn whole, never moved
  // piece-wise, so its path names its line alone.
  if (list == "ropes") name = "rope";
  if (list == "gliders") name = "glider";
  if (list == "drops") name = "drop";
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  const bool hung = list == "ropes" || list == "gliders" || list == "drops";
  const char* group = hung                                     ? "Pieces/"
                      : list == "walls"                        ? "Walls/"
                      : list == "traps" || list == "hazards"   ? "Traps/"
                      : list == "targets" || list == "pickups" ? "Targets/"
                                                               : "Gadgets/";
  std::string path = group;
  path += name;
  path += std::to_string(number);
  return path;
}

}  // namespace

bool RoomEditor::MoveDrawnPiece() {
  const int index = edits_.selected();
  const Room& room = edits_.room();
  if (!drawing_ || index < 0 || shownSelection_ != index ||
      room.pieces.size() != shown_.pieces.size())
    return false;
  // Only the picked piece may differ, and only in its place.
  for (size_t i = 0; i < room.pieces.size(); ++i) {
    if (static_cast<int>(i) != index && !(room.pieces[i] == shown_.pieces[i])) return false;
  }
  const RoomPiece& now = room.pieces[index];
  const RoomPiece& before = shown_.pieces[index];
  if (now.kind != before.kind || room.hand != shown_.hand || room.shoulder != shown_.shoulder ||
      std::string(now.kind->list) == "ropes")
    return false;
  auto [x, y] = now.At();
  auto [bx, by] = before.At();
  RoomPiece moved = before;
  moved.MoveBy(x - bx, y - by);
  for (const RoomFieldSpec& spec : now.kind->fields) {
    const Json a = moved.Get(spec.name), b = now.Get(spec.name);
    if (!(a == b) && spec.type != RoomFieldType::Point && spec.type != RoomFieldType::Points &&
        spec.type != RoomFieldType::Height && spec.type != RoomFieldType::Boxes) {
      return false;
    }
  }
  eng::Transform* drawn = drawing_->transform()->Find(DrawnPath(shown_, index));
  eng::Transform* halo = overlay_ ? overlay_->transform()->Find("Selected") : nullptr;
  if (!drawn) return false;
  const eng::Vec3 step{static_cast<float>(x - bx), static_cast<float>(y - by), 0};
  drawn->SetLocalPosition(drawn->localPosition() + step);
  if (halo) halo->SetLocalPosition(halo->localPosition() + step);
  shown_.pieces[index] = now;
  return true;
}

void RoomEditor::ClearDrawing() {
  if (drawing_) scene().Destroy(drawing_.get());
  if (overlay_) scene().Destroy(overlay_.get());
  drawing_.reset();
  overlay_.reset();
}

void RoomEditor::ShowPieceLine() {
  if (shownPiece_ != edits_.selected()) field_ = 0;
  shownPiece_ = edits_.selected();
  std::string piece;
  if (const RoomPiece* p = edits_.selectedPiece()) {
    // The field the panel's - and + step is in brackets.
    piece = p->kind->name;
    for (size_t i = 0; i < p->kind->fields.size(); ++i) {
      const RoomFieldSpec& spec = p->kind->fields[i];
      const bool picked = static_cast<int>(i) == field_;
      piece += picked ? "  [" : "  ";
      piece += spec.name;
      piece += " ";
      piece += Shown(p->Get(spec.name));
      if (picked) piece += "]";
    }
  }
  pieceText_->text = piece;
}

void RoomEditor::DrawOverlay() {
  if (overlay_) scene().Destroy(overlay_.get());
  overlay_.reset();
  Json children = Json::array();
  // The selected piece stands on a halo, drawn under the pieces and over the background.
  if (const RoomPiece* p = edits_.selectedPiece()) {
    auto [ax, ay] = p->At();
    children.push_back(Json{{"name", "Selected"},
                            {"transform", {{"position", {ax, ay}}, {"scale", {1.3, 1.3}}}},
                            {"components",
                             {{{"type", "SpriteRenderer"},
                               {"sprite", "art/status_indicator"},
                               {"sortingOrder", -5},
                               {"color", {1, 0.85, 0.2, 0.8}}}}}});
  }
  // The picked piece's handles: an orange dot on each of its other points, a green one on the
  // corner that sizes it and a blue one where it is turned from.
  int dot = 0;
  for (const RoomEdits::Handle& h : edits_.Handles()) {
    std::string name = "Handle";
    name += std::to_string(++dot);
    const Json color = h.index == RoomEdits::Handle::kSize   ? Json::array({0.3, 0.8, 0.3, 1})
                       : h.index == RoomEdits::Handle::kTurn ? Json::array({0.25, 0.55, 1, 1})
                                                             : Json::array({1, 0.55, 0.1, 1});
    children.push_back(Json{{"name", name},
                            {"transform", {{"position", {h.x, h.y}}, {"scale", {1.2, 1.2}}}},
                            {"components",
                             {{{"type", "SpriteRenderer"},
                               {"sprite", "art/hint_dot"},
                               {"sortingOrder", 20},
                               {"color", color}}}}});
  }
  // The solver's path, while it is the room's solution.
  if (!solved_.empty() && solved_ == edits_.room().solution) {
    Json positions = Json::array();
    for (const RoomPathPoint& p : solved_) positions.push_back({p.x, p.y});
    children.push_back(Json{{"name", "SolvedPath"},
                            {"components",
                             {{{"type", "LineRenderer"},
                               {"positions", positions},
                               {"startWidth", 0.08},
                               {"endWidth", 0.08},
                               {"startColor", "#2e86de"},
                               {"endColor", "#2e86de"},
                               {"useWorldSpace", false},
                               {"sortingOrder", 19}}}}});
  }
  if (children.empty()) return;
  std::string error;
  const Json look = {{"name", "RoomOverlay"}, {"children", children}};
  auto drawn = eng::Template::Parse(look.dump(), "room overlay", "RoomOverlay", error);
  if (!drawn) {
    eng::Log::Error(error);
    return;
  }
  overlay_ = eng::Instantiate(*drawn, scene(), levelParent.get());
}

bool RoomEditor::RedrawOnePiece() {
  const Room& room = edits_.room();
  const Room& before = checked_;
  const size_t count = room.pieces.size(), was = before.pieces.size();
  if (!drawing_ || count > was + 1 || was > count + 1 || room.theme != before.theme ||
      room.shoulder != before.shoulder || room.hand != before.hand ||
      room.handAngle != before.handAngle || room.status != before.status ||
      room.watcher != before.watcher || room.solution != before.solution ||
      room.kept != before.kept) {
    return false;
  }
  int index = -1;
  for (size_t i = 0; i < std::min(count, was); ++i) {
    if (room.pieces[i] == before.pieces[i]) continue;
    if (index >= 0) return false;
    index = static_cast<int>(i);
  }
  // A piece placed or taken away at the end of the list renumbers no other piece.
  if (count != was) {
    if (index >= 0) return false;
    index = static_cast<int>(std::min(count, was));
  }
  if (index < 0) return false;
  const RoomPiece* now = index < static_cast<int>(count) ? &room.pieces[index] : nullptr;
  const RoomPiece* old = index < static_cast<int>(was) ? &before.pieces[index] : nullptr;
  // A target also places the hint, the status and the win pose, and a rope may hold a target:
  // those are drawn with the room.
  const std::string list = (now ? now : old)->kind->list;
  if ((now && old && now->kind != old->kind) || list == "targets" || list == "ropes") {
    return false;
  }
  const std::string path = DrawnPath(now ? room : before, index);
  const std::string groupName = path.substr(0, path.find('/'));
  eng::Transform* groupDrawn = drawing_->transform()->Find(groupName);
  eng::Transform* oldDrawn = old ? drawing_->transform()->Find(path) : nullptr;
  // What levelgen names once the piece it named is changed or gone, only the whole room says.
  const bool wasOffender = offScreenObject_ == path || offScreenObject_.rfind(path + "/", 0) == 0;
  if (!groupDrawn || (old && !oldDrawn) || wasOffender) return false;
  std::string line, offender;
  std::shared_ptr<eng::Template> drawn;
  if (now) {
    // The piece alone in a room of the same look: its drawing is the one it has in the whole
    // room but for its number, which only its name carries.
    Room alone;
    alone.theme = room.theme;
    alone.shoulder = room.shoulder;
    alone.hand = room.hand;
    alone.handAngle = room.handAngle;
    alone.pieces = {*now};
    const Json aloneTemplate = RoomTemplateJson(alone, "RoomPiece");
    const Json* group = nullptr;
    for (const Json& child : aloneTemplate["children"]) {
      const std::string name = child.value("name", "");
      const size_t children = child.value("children", Json::array()).size();
      if (name == groupName) {
        group = &child;
        if (children != 1) return false;
      } else if (children > 0 &&
                 (name == "Walls" || name == "Traps" || name == "Targets" || name == "Gadgets")) {
        return false;  // the piece draws in more than its own group
      }
    }
    if (!group) return false;
    Json piece = (*group)["children"][0];
    piece["name"] = path.substr(path.find('/') + 1);
    // Its own on-screen check, in its group as the whole room places it.
    Json placed = *group;
    placed["children"] = Json::array({piece});
    line = OffScreenOf(Json{{"children", Json::array({placed})}}, &offender);
    // Which of two pieces past the edges levelgen names first only the whole room says.
    if (!line.empty() && !offScreen_.empty()) return false;
    std::string error;
    drawn = eng::Template::Parse(LookOnly(piece).dump(), "room drawing", "RoomPiece", error);
    if (!drawn) return false;
  }
  if (oldDrawn) scene().Destroy(oldDrawn->gameObject());
  if (drawn) eng::Instantiate(*drawn, scene(), groupDrawn->gameObject());
  if (!line.empty()) {
    offScreen_ = line;
    offScreenObject_ = offender;
  }
  if (now && old) {
    checked_.pieces[index] = *now;
  } else if (now) {
    checked_.pieces.push_back(*now);
  } else {
    checked_.pieces.pop_back();
  }
  return true;
}

void RoomEditor::Refresh() {
  if (!built_ || playing_) return;
  const bool dragEnded = redrawAfterDrag_ && held_ == Held::Nothing;
  if (drawing_ && shown_ == edits_.room() && shownSelection_ == edits_.selected() && !dragEnded) {
    return;
  }
  // A drag moves the drawn piece, frame by frame; the check line follows once the finger is up.
  if (held_ == Held::Piece && MoveDrawnPiece()) {
    redrawAfterDrag_ = true;
    return;
  }
  redrawAfterDrag_ = false;
  // A new title changes nothing drawn or checked.
  const bool sameRoom = drawing_ && SameButTitle(checked_, edits_.room());
  if (sameRoom) checked_.kept = edits_.room().kept;
  // Most changes touch one piece: only its drawing is made anew (a picked piece only moves
  // the halo and the handles).
  if (sameRoom || RedrawOnePiece()) {
    shown_ = edits_.room();
    shownSelection_ = edits_.selected();
    checkText_->text = CheckLineNow();
    ShowPieceLine();
    DrawOverlay();
    return;
  }
  shown_ = edits_.room();
  checked_ = shown_;
  shownSelection_ = edits_.selected();
  // One template of the room serves the check and the drawing.
  const Json roomTemplate = RoomTemplateJson(shown_, "RoomDrawing");
  offScreen_ = OffScreenOf(roomTemplate, &offScreenObject_);
  checkText_->text = CheckLineNow();
  ShowPieceLine();
  ClearDrawing();
  // A room the level tools refuse may still be half built (a collector without its pickups):
  // it is drawn all the same, and only Play waits for it.
  std::string error;
  auto drawn =
      eng::Template::Parse(LookOnly(roomTemplate).dump(), "room drawing", "RoomDrawing", error);
  if (!drawn) {
    eng::Log::Error(error);
    return;
  }
  drawing_ = eng::Instantiate(*drawn, scene(), levelParent.get());
  DrawOverlay();
}
