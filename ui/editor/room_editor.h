#pragma once
// RoomEditor: the editor screen, reached from home. The room is shown at the level's real size
// and place (under the level parent, framed by the play camera as a level is), drawn with the
// same art the level will have; touches place the palette's piece, pick a piece and drag it,
// drag one of the picked piece's handles (its other points: a shuttle's far end, a fist's
// reach, a slider's ways, a pond's heights), or drag the hand and the shoulder. The bar above has
// undo, redo, the palette (Add), delete, turn and size, and the field panel (Field, -, +) steps the
// picked piece's settings; the line under it says what the level tools would refuse in the room as
// it stands. The title field under the bar names the room (its source's "title", the shelf's
// label for it). Play plays the room as a level through the game's own components; back from it
// returns here with the room as it was.
//
// The screen builds its buttons itself the first time it opens: one palette button a kind.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "ui/editor/room/room_edits.h"
#include "ui/editor/room_search.h"
#include "ui/editor/room_solver.h"

class UIController;

class RoomEditor : public eng::Component {
 public:
  /// The editor's room is on the screen: the play camera frames it as it frames a level.
  static inline bool editing = false;

  /// Where the room is drawn: the level parent, so it stands where and as large as the level.
  eng::Ref<eng::GameObject> levelParent;

  /// Opens the editor from home through the screen fade.
  void OnClickOpenFromHome();
  /// Back to home through the screen fade.
  void OnClickBack();
  /// Plays the room as it is (when the level tools would accept it).
  void OnClickPlay();
  /// From the room in play back to the editor, the room as it was.
  void OnClickEdit();

  /// Saves the room on the player's shelf, under the name it was opened or last saved as.
  void OnClickSave();
  /// Opens or closes the list of saved rooms; a name in it opens that room.
  void OnClickRooms();
  /// Asks for a winning path through the room: the repository's solver in the background
  /// (desktop, from a checkout), or the game's own search a slice a frame (the page, a desktop
  /// without the tools, or when chosen); its answer, when it comes, becomes the room's solution
  /// and is drawn.
  void OnClickSolve();
  /// Solve uses the game's own search rather than the repository's solver.
  void SetSolveInGame(bool inGame);
  bool solveInGame() const { return solveInGame_; }
  /// A search of the game's own is under way.
  bool searching() const { return static_cast<bool>(search_); }
  /// The room as a share link: shown under the bar and logged ("room link: #room=...").
  void OnClickShare();
  /// Opens a shared room straight into play (the page opened with "#room=..."), its Edit
  /// button leading to the editor with it. A bad link is its one log line, and nothing opens.
  bool PlayShared(const std::string& link);
  /// The fragment of the room's share link ("#room=..."), as Share shows it.
  std::string shareFragment() const;

  /// The palette's kind the next touch in the room places (null: touches pick and drag).
  void ChooseKind(const RoomPieceKind* kind);
  /// The edits: the room, its selection, undo and redo.
  RoomEdits& edits() { return edits_; }
  /// Opens a room (a saved one, a link's), replacing the one being edited; undoable.
  void OpenRoom(Room room);
  /// The line under the bar: what the level tools would refuse (the source's checks, then the
  /// on-screen check), or that the room is ready.
  std::string checkLine() const;
  /// levelgen's line for the first drawn piece of the room's template past the play area's
  /// edges, or "".
  std::string OffScreenLine(const eng::Json& roomTemplate) const;
  /// The field the room's title is typed in.
  eng::TextField* titleField() const { return titleField_.get(); }
  /// The room's drawing as it stands (rebuilt after every change).
  eng::GameObject* drawing() const { return drawing_.get(); }

  static void Reflect(eng::Fields<RoomEditor>& f);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Build();
  std::string CheckLineOf(const eng::Json& roomTemplate) const;
  /// The check line from the source's checks and the last known on-screen line.
  std::string CheckLineNow() const;
  /// levelgen's off-screen line for roomTemplate, and the path of the object it names.
  std::string OffScreenOf(const eng::Json& roomTemplate, std::string* offender) const;
  /// Runs act once the screen fade has covered the screen, if the editor is still there.
  void AfterScreenFade(std::function<void(RoomEditor&, UIController&)> act);
  void FillShelfList();
  void NextField();
  /// The solver's answer, once it has come; the search's next slice, and its answer once it
  /// has ended.
  void TakeSolverAnswer();
  /// An answer: the room's solution, drawn, and its figures shown.
  void ShowAnswer(const RoomSolverAnswer& answer);
  void StepField(int direction);
  void StartPlay(bool fade);
  /// While the room is played: the finger's path, a point every tenth of a second.
  void RecordFinger();
  void ShowScreen(bool shown);
  /// Redraws the room and the lines when the room or the selection changed.
  void Refresh();
  /// After a change to one piece that leaves the rest of the room as it was checked (a turn, a
  /// size, a field stepped, a drag that ended): draws that piece anew in place of its old
  /// drawing and brings the check line up to date from that piece's own check. False, with
  /// nothing changed, when the change reaches further and the room must be drawn whole.
  bool RedrawOnePiece();
  /// The picked piece's halo and the dots of its handles.
  void DrawOverlay();
  /// The field panel's line for the picked piece.
  void ShowPieceLine();
  /// Takes the room's drawing and the overlay off the screen.
  void ClearDrawing();
  /// During a drag: moves the picked piece's drawing instead of drawing the room anew; false
  /// when more than its place changed.
  bool MoveDrawnPiece();
  /// The touch's point in the room's own units, or false when there is no camera.
  bool TouchInRoom(double& x, double& y) const;
  /// The picked piece's handle near (x, y), if there is one.
  bool HandleAt(double x, double y, RoomEdits::Handle& out) const;
  eng::Button* AddButton(eng::GameObject* parent, const std::string& caption, eng::Vec2 anchor,
                         eng::Vec2 center, eng::Vec2 size, std::function<void()> click);

  RoomEdits edits_;
  const RoomPieceKind* armed_ = nullptr;
  /// What the finger holds in the room: a piece (its index), the hand, the shoulder, or nothing.
  enum class Held { Nothing, Piece, Handle, Hand, Shoulder } held_ = Held::Nothing;
  /// The handle held, when held_ is Handle.
  RoomEdits::Handle handle_;
  bool built_ = false;
  bool playing_ = false;
  Room shown_;
  /// The room as the drawing and the check line last knew it, piece for piece (a drag moves the
  /// drawing on without checking), with its off-screen line and the object that line names.
  Room checked_;
  std::string offScreen_;
  std::string offScreenObject_;
  int shownSelection_ = -2;
  /// The drawing was moved piece-wise during a drag and is drawn whole once it ends.
  bool redrawAfterDrag_ = false;
  /// The field panel's picked field (an index in the picked piece's fields), and the piece it
  /// was picked on.
  int field_ = 0;
  int shownPiece_ = -1;
  eng::Ref<eng::GameObject> drawing_;
  eng::Ref<eng::GameObject> overlay_;
  std::unique_ptr<RoomSolver> solver_;
  std::unique_ptr<RoomSearch> search_;
  /// The room as it was when Solve was pressed.
  Room asked_;
  bool solveInGame_ = RoomSolver::ToolsRoot().empty();
  eng::Ref<eng::GameObject> inGameButton_;
  /// The path the solver found, drawn while it is the room's solution.
  std::vector<RoomPathPoint> solved_;
  eng::Ref<eng::GameObject> marker_;
  eng::Ref<eng::GameObject> editBar_;
  eng::Ref<eng::GameObject> playBar_;
  eng::Ref<eng::GameObject> palette_;
  eng::Ref<eng::GameObject> shelfList_;
  std::vector<RoomPathPoint> finger_;
  int fingerFrames_ = 0;
  /// The name the room is saved under (empty until it is saved or opened from the shelf).
  std::string savedName_;
  eng::Ref<eng::Text> checkText_;
  eng::Ref<eng::Text> pieceText_;
  eng::Ref<eng::Text> outcomeText_;
  eng::Ref<eng::TextField> titleField_;
};
