#pragma once
// The outside links the bridge opens: the game's store page and the maker's pages. They are
// settings, read from the resource "links" (content/links.json), never written in code:
//
//   {"storePage": "https://...", "instagram": "...", "facebook": "...", "youtube": "...",
//    "twitter": "...", "moreGame": "..."}
//
// Every key is optional; a link that is not set is simply unavailable.

#include <optional>
#include <string>

struct OutsideLinks {
  std::string storePage;  ///< the game's details page in the app store
  std::string instagram;  ///< the maker's Instagram profile
  std::string facebook;   ///< the maker's Facebook page
  std::string youtube;    ///< the videos list of the maker's YouTube channel
  std::string twitter;    ///< the maker's Twitter profile
  std::string moreGame;   ///< the policy page of the maker's website
};

/// The resource path of the links file.
inline constexpr const char* kOutsideLinksPath = "links";

/// Parses the links file; nothing, with error set, when the text is not a JSON object of
/// strings under the keys above.
std::optional<OutsideLinks> ParseOutsideLinks(const std::string& text, std::string& error);

/// Reads the links file from the resources. A missing or malformed file is one error line,
/// naming the file, and no link is available.
OutsideLinks LoadOutsideLinks();
