/*
 * Turns export and load outcomes into the message texts the viewer shows. Each text is written
 * into a caller's buffer of kViewerReportSize bytes, and snprintf cuts it short if it is longer.
 * The size checks take their limits from ViewerExportSizeRange. ViewerCheckExportSize reads the
 * current drawing area's size and hands it to ViewerCheckExportSizeFor, which also tests the shape
 * of the EPS page. ViewerReadErrorText appends one sentence per kind of read error after a common
 * heading, and ViewerLoadFailureText picks one text by the read's failure code; a null path prints
 * as an empty line.
 */
#include "viewer/failure_reports.h"

#include <cstdio>
#include <cstring>

#include "graphics/window/drawing_area.h"
#include "scenegraph/core/node_depth.h"
#include "scenegraph/core/reading/file_kind.h"
#include "scenegraph/core/reading/read_errors.h"
#include "viewer/viewer.h"

namespace {
// The image is drawn at full size in memory first (16 bytes a pixel), which a
// 32-bit process cannot hold much beyond 4096 x 4096.
constexpr int kImageSideMax = 4096;
// The EPS page, in points: 200 inches, what PostScript devices take.
constexpr int kPageSideMax = 14400;
}  // namespace

int ViewerExportSizeRange(int kind, int* low, int* high) {
  switch (kind) {
    case kViewerExportTif:
    case kViewerExportBmp:
      *low = 1;
      *high = kImageSideMax;
      return 1;
    case kViewerExportPs:
      *low = 1;
      *high = kPageSideMax;
      return 1;
    // Kinds not listed have no size to check: the range is left untouched, and
    // ViewerCheckExportSizeFor treats 0 as nothing to refuse.
    default: return 0;
  }
}

int ViewerCheckExportSize(int kind, int width, int height, char text[kViewerReportSize]) {
  int surface_width = 0, surface_height = 0;
  PwGetSurfaceSize(&surface_width, &surface_height);
  return ViewerCheckExportSizeFor(kind, width, height, surface_width, surface_height, text);
}

int ViewerCheckExportSizeFor(int kind, int width, int height, int surface_width, int surface_height,
                             char text[kViewerReportSize]) {
  // Cleared first, so a caller that gets 1 finds an empty text.
  text[0] = '\0';
  int low = 0, high = 0;
  if (ViewerExportSizeRange(kind, &low, &high) == 0) return 1;
  if (width < low || width > high || height < low || height > high) {
    std::snprintf(text, kViewerReportSize,
                  "%d x %d cannot be written.\nWidth and height must be from %d to %d.", width,
                  height, low, high);
    return 0;
  }
  // Only the EPS page depends on the area's shape. With an area of unknown size no second side can
  // be worked out, so the typed size stands.
  if (kind != kViewerExportPs || surface_width <= 0 || surface_height <= 0) return 1;
  // As the page is made: the longer side of the area keeps its typed
  // length, the other follows the area's aspect (rounded down).
  const long long w = surface_width, h = surface_height;
  const bool wide = w >= h;
  // The shorter side's typed length is not used here: for a wide area the height comes from the
  // width. With an area of 800 x 100 and a width of 7, 7 * 100 / 800 rounds down to 0.
  const long long other = wide ? width * h / w : height * w / h;
  if (other >= 1) return 1;
  // The least length that gives at least 1 is the ratio rounded up: (800 + 99) / 100 = 8, and 8 *
  // 100 / 800 = 1.
  const long long least = wide ? (w + h - 1) / h : (h + w - 1) / w;
  std::snprintf(text, kViewerReportSize,
                "%d x %d cannot be written.\nThe page keeps the window's shape (%d x %d), "
                "which leaves it %s 0.\nThe %s must be at least %lld.",
                width, height, surface_width, surface_height, wide ? "a height of" : "a width of",
                wide ? "width" : "height", least);
  return 0;
}

void ViewerExportFailureText(const char* path, char text[kViewerReportSize]) {
  std::snprintf(text, kViewerReportSize,
                "The file could not be written:\n%s\n\n"
                "Check that the folder can be written to and the disk has room.",
                path ? path : "");
}

void ViewerExportTooDeepText(const char* path, char text[kViewerReportSize]) {
  std::snprintf(text, kViewerReportSize,
                "The file could not be written:\n%s\n\n"
                "The scene nests deeper than %d levels, which a file cannot hold.",
                path ? path : "", KS_MAX_NODE_DEPTH);
}

void ViewerExportUndrawnText(const char* path, int width, int height,
                             char text[kViewerReportSize]) {
  std::snprintf(text, kViewerReportSize,
                "The picture could not be drawn at %d x %d:\n%s\n\n"
                "There is not enough memory for that size. Try a smaller one.",
                width, height, path ? path : "");
}

int ViewerExportTargetText(const char* path, char text[kViewerReportSize]) {
  text[0] = '\0';
  // A name that is not a device leaves the text empty and returns 0, so the caller goes on with
  // the export.
  if (!KsIsDeviceName(path)) return 0;
  std::snprintf(text, kViewerReportSize,
                "This name cannot be written to:\n%s\n\n"
                "Windows keeps it for a device (NUL, CON, AUX, PRN, COM1 to COM9, LPT1 to "
                "LPT9). Choose another name.",
                path ? path : "");
  return 1;
}

int ViewerReadErrorText(const KsReadErrors& errors, const char* path, char text[kViewerReportSize],
                        int sceneTooDeep) {
  text[0] = '\0';
  // A clean read with no depth cut returns 0 and an empty text.
  if (errors.skipped <= 0 && errors.cutLine <= 0 && errors.deepLine <= 0 && sceneTooDeep == 0)
    return 0;
  int n =
      std::snprintf(text, kViewerReportSize,
                    "The file has errors, and some of it was not loaded:\n%s\n", path ? path : "");
  // n is the length snprintf would have written. Once it reaches the buffer size the text is full,
  // and later sentences are skipped rather than written past the buffer's end.
  if (n > 0 && n < static_cast<int>(kViewerReportSize) && errors.skipped > 0) {
    n += std::snprintf(text + n, kViewerReportSize - n,
                       "\nStatements skipped: %d (the first at line %d).", errors.skipped,
                       errors.firstLine);
  }
  if (n > 0 && n < static_cast<int>(kViewerReportSize) && errors.cutLine > 0) {
    // What was never read cannot be counted: where it begins is told.
    std::snprintf(text + n, kViewerReportSize - n,
                  "\nThe rest of the file, from line %d on, was not read: a bracket there "
                  "does not match.",
                  errors.cutLine);
    // The length is taken from the text itself, which stays within the buffer even when this
    // sentence was cut short.
    n = static_cast<int>(std::strlen(text));
  }
  // At most one depth sentence is written: a depth cut with a line from the read is told in
  // preference to the depth reached through USE.
  if (n > 0 && n < static_cast<int>(kViewerReportSize) && errors.deepLine > 0) {
    std::snprintf(text + n, kViewerReportSize - n,
                  "\nNodes nested deeper than %d levels were left out (the first at line %d).",
                  KS_MAX_NODE_DEPTH, errors.deepLine);
  } else if (n > 0 && n < static_cast<int>(kViewerReportSize) && sceneTooDeep != 0) {
    // Reached through USE, the depth has no line of its own.
    std::snprintf(text + n, kViewerReportSize - n,
                  "\nNodes nested deeper than %d levels were left out.", KS_MAX_NODE_DEPTH);
  }
  return 1;
}

void ViewerLoadFailureText(const KsReadErrors& failure, const char* path,
                           char text[kViewerReportSize]) {
  const char* name = path ? path : "";
  switch (failure.failure) {
    case kKsReadNotFound:
      std::snprintf(text, kViewerReportSize, "LOAD FAILED\n%s\n\nThe file was not found.", name);
      break;
    case kKsReadNotRegular:
      std::snprintf(text, kViewerReportSize,
                    "LOAD FAILED\n%s\n\nThis is not a regular file (a folder, a device or "
                    "a pipe).",
                    name);
      break;
    case kKsReadTooLarge:
      // The line is told only when reading got far enough to know one.
      if (failure.failureLine > 0) {
        std::snprintf(text, kViewerReportSize,
                      "LOAD FAILED\n%s\n\nThe file is too large for the memory available "
                      "(reading stopped at line %d).",
                      name, failure.failureLine);
      } else {
        std::snprintf(text, kViewerReportSize,
                      "LOAD FAILED\n%s\n\nThe file is too large for the memory available.", name);
      }
      break;
    case kKsReadTooComplex:
      std::snprintf(text, kViewerReportSize,
                    "LOAD FAILED\n%s\n\nThe file is too complex for its size: reading it asks "
                    "for more work than it may.",
                    name);
      break;
    case kKsReadNotVrml2:
      std::snprintf(text, kViewerReportSize, "LOAD FAILED\n%s\n\nThe file is not VRML 2.0.", name);
      break;
    case kKsReadEmpty:
      std::snprintf(text, kViewerReportSize, "LOAD FAILED\n%s\n\nThe file is empty.", name);
      break;
    // A file that cannot be opened and any failure code not listed share this text.
    case kKsReadCannotOpen:
    default:
      std::snprintf(text, kViewerReportSize,
                    "LOAD FAILED\n%s\n\nThe file cannot be read. Check that it may be read "
                    "and is not in use.",
                    name);
      break;
  }
}
