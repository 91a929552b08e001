#pragma once
// AdsInfor: one promoted game of the cross-promotion list, and the two texts it travels as:
// the compact promotion document of remote configuration ("ad_inhouse") and the JSON object
// each downloaded entry is stored as.
//
// The document is cut at every ";" into records (empty ones included) and each record at every
// "-" into fields: ID (a decimal integer, white space around it and a leading sign allowed),
// video address, store address, name; fields after the fourth are ignored. So
// "7-V7-G7-Seven;8-V8-G8-Eight" holds two entries. A record with fewer than four fields or an
// ID that is not an integer makes the whole document malformed; so does a trailing ";".
// A document longer than kMaxCrossDocumentBytes or with more than kMaxCrossEntries records is
// refused whole as well: the card shows one entry at a time, and every entry costs a download.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct AdsInfor {
  int ID = 0;            ///< the entry's number; names its cached video file
  std::string GameUrl;   ///< opened when the card is clicked: the game's store page
  std::string videoUrl;  ///< where the card's video is downloaded from
  std::string NameGame;  ///< the name shown on the card

  AdsInfor() = default;
  /// In the document's order: ID, video address, game address, name.
  AdsInfor(int id, std::string video, std::string game, std::string name)
      : ID(id), GameUrl(std::move(game)), videoUrl(std::move(video)), NameGame(std::move(name)) {}
  bool operator==(const AdsInfor&) const = default;
};

/// The longest promotion document read: 2 MiB.
inline constexpr std::size_t kMaxCrossDocumentBytes = std::size_t{2} << 20;
/// The most entries a promotion document may list.
inline constexpr std::size_t kMaxCrossEntries = 32;

/// The entries of a promotion document in order, or nothing (with error naming the record)
/// when it is malformed.
std::optional<std::vector<AdsInfor>> ParseCrossDocument(const std::string& text,
                                                        std::string& error);

/// The stored form: {"ID":7,"GameUrl":"G7","videoUrl":"V7","NameGame":"Seven"}, members in
/// that order, no spaces.
std::string AdsInforToJson(const AdsInfor& entry);
/// Reads the stored form back by member name; nothing when the text is not such an object.
/// Members that are missing keep their defaults, as a JSON reader of plain records does.
std::optional<AdsInfor> AdsInforFromJson(const std::string& text);
