// Writing the loaded scene back out as VRML 2.0 text (the WRL export).
#pragma once

class KsPartition;

constexpr int kViewerWriteFailed = 1;
constexpr int kViewerWriteTooDeep = 2;

// 0 when the file was written; kViewerWriteFailed when it could not be
// (the folder, the disk), kViewerWriteTooDeep when the scene nests deeper
// than the depth bound. A failed export leaves any old file as it was.
int ViewerWriteScene(KsPartition* scene, const char* path);
