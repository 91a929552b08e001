/*
 * Turns a room into a short text for a link and back. RoomToLink writes a flags byte, the settings
 * and the pieces as one byte stream, deflates it, puts a version byte in front and encodes the
 * result as base64url. RoomFromLink undoes those steps in reverse, then puts the room through
 * CheckRoom before handing it over. The stream carries no names or types, so Writer and Reader
 * must agree on the order and form of every value. Kinds, fields, themes and choices are stored as
 * positions in their tables, which makes the order of those tables part of the format.
 */
#include "ui/editor/room/room_link.h"

#include <cmath>

#include "engine/core/log.h"
#include "ui/editor/room/room_bytes.h"

using eng::Json;

namespace {

using T = RoomFieldType;

// The header's flags: which of the room's settings that have defaults are written.
enum : uint8_t { kTheme = 1, kHandAngle = 2, kStatus = 4, kWatcher = 8, kSolution = 16 };
// Numbers are whole hundredths; no real room has one past this.
constexpr int64_t kMaxHundredths = 100'000'000;
// Links store a layer's position here, so reordering the names would change what existing links
// mean.
const std::vector<const char*> kWatchLayers = {"trap", "armTrap"};

// Appends values without checking them or marking their type; what is written makes sense to
// Reader because both follow the same RoomFieldSpec.
class Writer {
 public:
  // 1.25 becomes 125, is zig-zagged to 250 and takes two bytes, 0xFA and 0x01. Anything finer than
  // a hundredth is rounded away.
  void Number(double v) { out.Signed(std::llround(v * 100)); }
  void Point(const Json& p) {
    Number(p[0].get<double>());
    Number(p[1].get<double>());
  }
  void Choices(const Json& list, const std::vector<const char*>& choices) {
    out.Unsigned(list.size());
    for (const Json& c : list) Choice(c, choices);
  }
  // One byte, the position of the name in choices, as Reader::Choice expects.
  void Choice(const Json& c, const std::vector<const char*>& choices) {
    for (size_t i = 0; i < choices.size(); ++i) {
      if (c.get<std::string>() == choices[i]) out.Byte(static_cast<uint8_t>(i));
    }
  }
  // The cases must match those of Reader::Value: a type written in another form here would shift
  // everything read after it.
  void Value(const RoomFieldSpec& spec, const Json& v) {
    switch (spec.type) {
      case T::Number:
      case T::Height:
      case T::Positive:
        return Number(v.get<double>());
      case T::Point:
      case T::Size:
        return Point(v);
      case T::Points:
        out.Unsigned(v.size());
        for (const Json& p : v) Point(p);
        return;
      case T::Flag:
        return out.Byte(v.get<bool>() ? 1 : 0);
      case T::Whole:
        return out.Unsigned(v.get<uint64_t>());
      case T::WholeList:
        out.Unsigned(v.size());
        for (const Json& n : v) out.Unsigned(n.get<uint64_t>());
        return;
      case T::Choice:
        return Choice(v, spec.choices);
      case T::ChoiceList:
        return Choices(v, spec.choices);
      case T::Boxes:
        out.Unsigned(v.size());
        for (const Json& box : v) {
          Point(box["at"]);
          Point(box["size"]);
        }
        return;
    }
  }
  RoomByteWriter out;
};

// Reads the stream front to back, checking counts, positions and ranges as it goes. A method that
// returns false has left the reason in error, so callers can just pass the false on.
class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& bytes) : in(bytes) {}

  bool Fail(const std::string& what) {
    // The first reason is kept, since it comes from where the reading went wrong.
    if (error.empty()) error = what;
    return false;
  }
  bool Number(double& out) {
    int64_t v;
    if (!in.Signed(v)) return Fail("the room ends too early");
    // The limit is a million units either way once divided by 100.
    if (v < -kMaxHundredths || v > kMaxHundredths) return Fail("a number out of range");
    out = static_cast<double>(v) / 100.0;
    return true;
  }
  bool Point(Json& out) {
    double x, y;
    if (!Number(x) || !Number(y)) return false;
    out = Json::array({x, y});
    return true;
  }
  bool Count(size_t most, size_t& out) {
    uint64_t n;
    if (!in.Unsigned(n)) return Fail("the room ends too early");
    // Checked before any list is built, so a damaged count cannot ask for a huge one, and before
    // the cast, so a 64-bit count is not cut short.
    if (n > most) return Fail("a list longer than any room has");
    out = static_cast<size_t>(n);
    return true;
  }
  bool Choice(const std::vector<const char*>& choices, Json& out) {
    uint8_t i;
    if (!in.Byte(i)) return Fail("the room ends too early");
    if (i >= choices.size()) return Fail("a choice out of range");
    out = choices[i];
    return true;
  }
  bool Choices(const std::vector<const char*>& choices, Json& out) {
    size_t n;
    // A list of choices may be as long as the table it picks from, and no longer.
    if (!Count(choices.size(), n)) return false;
    out = Json::array();
    for (size_t i = 0; i < n; ++i) {
      Json c;
      if (!Choice(choices, c)) return false;
      out.push_back(c);
    }
    return true;
  }
  bool Whole(Json& out) {
    uint64_t n;
    if (!in.Unsigned(n)) return Fail("the room ends too early");
    if (n > kRoomMaxPieces * 100) return Fail("a whole number out of range");
    out = static_cast<int64_t>(n);
    return true;
  }
  // item reads one element and gives its own reason on failure; Value passes Point, Whole or Box.
  bool List(size_t most, Json& out, bool (Reader::*item)(Json&)) {
    size_t n;
    if (!Count(most, n)) return false;
    out = Json::array();
    for (size_t i = 0; i < n; ++i) {
      Json v;
      if (!(this->*item)(v)) return false;
      out.push_back(std::move(v));
    }
    return true;
  }
  bool Box(Json& out) {
    Json at, size;
    if (!Point(at) || !Point(size)) return false;
    out = Json{{"at", at}, {"size", size}};
    return true;
  }
  bool Value(const RoomFieldSpec& spec, Json& out) {
    switch (spec.type) {
      case T::Number:
      case T::Height:
      case T::Positive: {
        double v;
        if (!Number(v)) return false;
        out = v;
        return true;
      }
      case T::Point:
      case T::Size:
        return Point(out);
      case T::Points:
        return List(kRoomMaxPathPoints, out, &Reader::Point);
      case T::Flag: {
        uint8_t b;
        if (!in.Byte(b)) return Fail("the room ends too early");
        // Refusing other bytes leaves one way to write each flag.
        if (b > 1) return Fail("a flag that is neither true nor false");
        out = b == 1;
        return true;
      }
      case T::Whole:
        return Whole(out);
      case T::WholeList:
        return List(kRoomMaxPieces, out, &Reader::Whole);
      case T::Choice:
        return Choice(spec.choices, out);
      case T::ChoiceList:
        return Choices(spec.choices, out);
      case T::Boxes:
        return List(kRoomMaxPathPoints, out, &Reader::Box);
    }
    // Each case above returns, so this is reached just for a type that has none.
    return Fail("a field of no known type");
  }
  bool XY(std::pair<double, double>& out) { return Number(out.first) && Number(out.second); }
  bool ReadPiece(RoomPiece& piece) {
    uint64_t kind, present;
    if (!in.Unsigned(kind)) return Fail("the room ends too early");
    if (kind >= RoomPieceKinds().size()) return Fail("a piece of no known kind");
    // Points into the shared table, which RoomToLink relies on when it turns the pointer back into
    // a position.
    piece.kind = &RoomPieceKinds()[kind];
    if (!in.Unsigned(present)) return Fail("the room ends too early");
    const size_t fields = piece.kind->fields.size();
    // Bit i of present stands for field i, so with three fields 7 passes and 8 is refused. The
    // shift needs a kind to have fewer than 64 fields.
    if (present >> fields) return Fail("a field the piece does not have");
    for (size_t i = 0; i < fields; ++i) {
      // Fields left out stay absent from the piece instead of being filled in. A mask of 5 means
      // that fields 0 and 2 follow, in that order.
      if (!(present & (uint64_t{1} << i))) continue;
      const RoomFieldSpec& spec = piece.kind->fields[i];
      Json v;
      if (!Value(spec, v)) return false;
      piece.fields[spec.name] = std::move(v);
    }
    return true;
  }
  bool ReadRoom(Room& room) {
    uint8_t flags;
    if (!in.Byte(flags)) return Fail("the room ends too early");
    // An unknown bit may stand for data of unknown length, after which nothing could be read in
    // the right place.
    if (flags & ~(kTheme | kHandAngle | kStatus | kWatcher | kSolution))
      return Fail("unknown settings");
    if (flags & kTheme) {
      Json theme;
      if (!Choice(RoomThemes(), theme)) return false;
      room.theme = theme.get<std::string>();
    }
    if (!XY(room.shoulder) || !XY(room.hand)) return false;
    // Without the flag nothing is read and the room keeps the angle it was constructed with.
    if ((flags & kHandAngle) && !Number(room.handAngle)) return false;
    if (flags & kStatus) {
      // The optional needs a value before XY can fill in its two numbers.
      room.status.emplace();
      if (!XY(*room.status)) return false;
    }
    if (flags & kWatcher) {
      Json layers;
      if (!Choices(kWatchLayers, layers)) return false;
      room.watcher = layers.get<std::vector<std::string>>();
    }
    if (flags & kSolution) {
      size_t n;
      if (!Count(kRoomMaxPathPoints, n)) return false;
      for (size_t i = 0; i < n; ++i) {
        RoomPathPoint p;
        uint64_t hold;
        if (!Number(p.x) || !Number(p.y)) return false;
        if (!in.Unsigned(hold)) return Fail("the room ends too early");
        if (hold > static_cast<uint64_t>(kMaxHundredths)) return Fail("a number out of range");
        // Stored one higher than its hundredths, so that 0 can mean no hold at all: 1 is a hold of
        // zero and 51 is 0.5.
        if (hold > 0) p.hold = static_cast<double>(hold - 1) / 100.0;
        room.solution.push_back(p);
      }
    }
    size_t pieces;
    if (!Count(kRoomMaxPieces, pieces)) return false;
    // Count has already bounded the number, so the resize stays within kRoomMaxPieces.
    room.pieces.resize(pieces);
    for (RoomPiece& piece : room.pieces) {
      if (!ReadPiece(piece)) return false;
    }
    // Left-over bytes mean that the writer and this reader disagree about the layout, so the room
    // is refused even though it was read to its end.
    if (!in.AtEnd()) return Fail("bytes past the end of the room");
    return true;
  }

  RoomByteReader in;
  std::string error;
};

size_t IndexOf(const std::vector<const char*>& names, const std::string& name) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (name == names[i]) return i;
  }
  return 0;
}

// The value after "room=" in an address or a fragment, or the whole text if it has no key.
std::string LinkValue(const std::string& link) {
  // Searched for anywhere in the text, so a whole address works as well as a fragment. What
  // follows the key is taken up to the end of the text.
  const size_t key = link.find(kRoomLinkKey);
  if (key != std::string::npos)
    return link.substr(key + std::char_traits<char>::length(kRoomLinkKey));
  return link[0] == '#' ? link.substr(1) : link;
}

}  // namespace

std::string RoomToLink(const Room& room) {
  Writer w;
  uint8_t flags = 0;
  // Settings at their defaults are left out to keep the link short. The flags have to be known
  // first because they lead the stream.
  if (room.theme != Room::kDefaultTheme) flags |= kTheme;
  if (room.handAngle != Room::kDefaultHandAngle) flags |= kHandAngle;
  if (room.status) flags |= kStatus;
  if (room.watcher) flags |= kWatcher;
  if (!room.solution.empty()) flags |= kSolution;
  w.out.Byte(flags);
  if (flags & kTheme) w.out.Byte(static_cast<uint8_t>(IndexOf(RoomThemes(), room.theme)));
  // Shoulder before hand, the order in which ReadRoom takes them.
  for (auto [x, y] : {room.shoulder, room.hand}) {
    w.Number(x);
    w.Number(y);
  }
  if (flags & kHandAngle) w.Number(room.handAngle);
  if (room.status) {
    w.Number(room.status->first);
    w.Number(room.status->second);
  }
  if (room.watcher) {
    w.out.Unsigned(room.watcher->size());
    for (const std::string& l : *room.watcher)
      w.out.Byte(static_cast<uint8_t>(IndexOf(kWatchLayers, l)));
  }
  if (flags & kSolution) {
    w.out.Unsigned(room.solution.size());
    for (const RoomPathPoint& p : room.solution) {
      w.Number(p.x);
      w.Number(p.y);
      // One is added so that a hold of zero differs from none; ReadRoom takes it off again.
      w.out.Unsigned(p.hold ? static_cast<uint64_t>(std::llround(*p.hold * 100)) + 1 : 0);
    }
  }
  w.out.Unsigned(room.pieces.size());
  for (const RoomPiece& piece : room.pieces) {
    // The subtraction gives the kind's position, and holds just for pointers into the
    // RoomPieceKinds table.
    w.out.Unsigned(static_cast<uint64_t>(piece.kind - RoomPieceKinds().data()));
    uint64_t present = 0;
    for (size_t i = 0; i < piece.kind->fields.size(); ++i) {
      if (piece.fields.contains(piece.kind->fields[i].name)) present |= uint64_t{1} << i;
    }
    w.out.Unsigned(present);
    // Values go out in the order of the kind's fields, the order of the bits in present, and not
    // in the order the piece's JSON keeps them.
    for (const RoomFieldSpec& spec : piece.kind->fields) {
      if (piece.fields.contains(spec.name)) w.Value(spec, piece.fields[spec.name]);
    }
  }
  // The version stays outside the deflated part, so a reader can turn down a format it does not
  // know before unpacking anything.
  std::vector<uint8_t> bytes = {kRoomLinkVersion};
  const std::vector<uint8_t> packed = Deflate(w.out.bytes());
  bytes.insert(bytes.end(), packed.begin(), packed.end());
  return Base64UrlEncode(bytes);
}

bool RoomFromLink(const std::string& link, Room& out, std::string& error) {
  auto fail = [&](const std::string& what) {
    error = "room link: " + what;
    return false;
  };
  if (link.empty()) return fail("empty");
  const std::string value = LinkValue(link);
  // Tested before decoding, so an overlong text costs no further work.
  if (value.size() > kRoomLinkMaxChars) return fail("longer than any room's link");
  std::vector<uint8_t> bytes;
  if (value.empty() || !Base64UrlDecode(value, bytes) || bytes.empty()) {
    return fail("not a room (its text is not base64url)");
  }
  if (bytes[0] != kRoomLinkVersion) {
    return fail(eng::LogLine("made by a newer game (format ", int{bytes[0]}, "; this game reads ",
                             int{kRoomLinkVersion}, ")"));
  }
  std::vector<uint8_t> packed(bytes.begin() + 1, bytes.end()), plain;
  // A link of nothing but the version byte also fails here, as an empty stream has no proper end.
  if (!Inflate(packed, kRoomLinkMaxBytes, plain)) return fail("damaged (the room does not unpack)");
  Room room;
  // The reader keeps a reference to plain, which must outlive it.
  Reader reader(plain);
  if (!reader.ReadRoom(room)) return fail(reader.error);
  // A stream can be well formed and still describe a room that breaks the rules, such as one with
  // a missing field.
  if (std::string problem = CheckRoom(room); !problem.empty()) return fail(problem);
  // Assigned last, so on failure the caller's room is as it was.
  out = std::move(room);
  return true;
}

// For callers that need no reason: it goes to the log and they get nullopt.
std::optional<Room> LoadRoomLink(const std::string& link) {
  Room room;
  std::string error;
  if (!RoomFromLink(link, room, error)) {
    eng::Log::Error(error);
    return std::nullopt;
  }
  return room;
}
