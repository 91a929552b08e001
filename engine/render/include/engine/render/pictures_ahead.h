#pragma once
// Pictures a template will show, loaded before it is instantiated: their files are read now and
// decoded on the worker thread (Texture::DecodeAhead), so that a level loaded behind a covered
// screen draws its first frame without decoding anything.

#include "engine/prefab/template.h"

namespace eng {

/// Loads every sprite that a field of the template names. Strings that name no picture are
/// passed over without a word: the fields are read, and their errors logged, at instantiation.
void LoadPicturesAhead(const Template& source);

}  // namespace eng
