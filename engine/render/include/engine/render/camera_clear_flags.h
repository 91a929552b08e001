#pragma once

namespace eng {

/// What a camera does to its viewport before drawing.
enum class CameraClearFlags {
  SolidColor,  ///< fills it with backgroundColor
  Nothing,     ///< draws over what is there (overlay cameras)
};

}  // namespace eng
