#pragma once
// The editor's changes to a room: placing, moving, turning, sizing and setting a piece's
// fields, each snapped to the grid, and undo and redo over them. A finger's drag is one change
// however many frames it moves the piece: BeginChange before it, EndChange after.

#include <string>
#include <vector>

#include "ui/editor/room/room.h"

class RoomEdits {
 public:
  /// A point of the selected piece other than its anchor, which the editor shows as a handle:
  /// a point field ("to", "reach"), one point of a list ("from", 0; one of smoke's extra fires,
  /// "more", 0), a height ("water"), the corner that sizes the piece ("size") or the point it
  /// is turned by ("angle").
  struct Handle {
    /// What index says of a handle that is not a point of a list.
    static constexpr int kPoint = -1, kHeight = -2, kTurn = -3, kSize = -4;
    std::string field;
    /// The point's place in a list field, or one of the kinds above.
    int index = kPoint;
    double x = 0, y = 0;
    bool operator==(const Handle& other) const = default;
  };

  /// Grid points per world unit: every placement snaps to a tenth of a unit.
  static constexpr double kGridPerUnit = 10;
  static constexpr double kGrid = 1 / kGridPerUnit;
  /// World units from a piece's anchor within which a touch picks it.
  static constexpr double kPickRadius = 0.6;
  /// Changes kept for undo; the oldest go first.
  static constexpr size_t kUndoDepth = 200;

  RoomEdits();
  explicit RoomEdits(Room room);

  const Room& room() const { return room_; }
  /// The selected piece's index, or -1.
  int selected() const { return selected_; }
  const RoomPiece* selectedPiece() const;

  /// A new piece of kind at (x, y), snapped, with the fields it cannot go without; selected.
  void Place(const RoomPieceKind& kind, double x, double y);
  void Select(int index);
  /// The last placed (topmost) piece whose anchor is within kPickRadius of (x, y), or -1.
  int PieceAt(double x, double y) const;
  /// Moves the selected piece whole so that its anchor is at (x, y), snapped.
  void MoveSelectedTo(double x, double y);
  /// Turns the selected piece to degrees, for the kinds that have an "angle".
  void TurnSelected(double degrees);
  /// Sizes the selected piece: [w, h] for a box, w alone for a kind sized by one number.
  void ResizeSelected(double w, double h);
  /// Sets one field of the selected piece (null: back to its default). Refused, with error set
  /// to the level tools' line, when the change gives the room a problem it did not have.
  bool SetField(const std::string& field, const eng::Json& value, std::string& error);
  /// One step of a field of the selected piece, as the field panel's - and + buttons make it
  /// (direction -1 or 1): a tenth of a unit (15 degrees for an angle), one for a whole number,
  /// the next choice, a flag turned over; a list of points (or of smoke's extra fires) grows by
  /// one beside its last or loses its last (a slider's ways, from and to, go in pairs). Points
  /// are moved with the piece, not stepped. False, with error set, when the step is refused or
  /// the field cannot be stepped.
  bool StepField(const std::string& field, int direction, std::string& error);
  void DeleteSelected();
  /// The selected piece's handles, where they are now.
  std::vector<Handle> Handles() const;
  /// World units between a piece's anchor (or the corner of its box) and its turning handle.
  static constexpr double kTurnReach = 1.2;
  /// Moves one handle of the selected piece to (x, y), snapped (a height takes y alone; the
  /// size handle sizes the piece so that its corner, or for a piece sized by one number its
  /// edge, is there; the turning handle turns it to face there, in steps of 5 degrees).
  void MoveHandle(const Handle& handle, double x, double y);
  /// Moves the hand or the shoulder (which = "hand" / "shoulder"), snapped.
  void MoveArm(const std::string& which, double x, double y);
  /// The room's next theme, in the order of RoomThemes(); undoable.
  void NextTheme();
  /// Names the room (see RoomTitle); undoable. Nothing changes when it has that title already.
  void SetTitle(const std::string& title);
  /// The whole room at once (a saved room opened, a theme chosen); undoable like any change.
  void Replace(Room room);

  /// A drag's frames change the room without each being a step of undo.
  void BeginChange();
  void EndChange();

  bool Undo();
  bool Redo();
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }

  /// What the level tools would refuse in the room as it is, or "".
  std::string Problem() const { return CheckRoom(room_); }

  static double Snap(double v);

 private:
  struct Step {
    Room room;
    int selected;
  };
  void Change(Room next);
  /// Sets fields of the selected piece at once, refused as SetField refuses.
  bool SetFields(const eng::Json& fields, std::string& error);

  Room room_;
  int selected_ = -1;
  std::vector<Step> undo_, redo_;
  /// The room before the change in progress (BeginChange), while one is.
  std::vector<Step> open_;
};
