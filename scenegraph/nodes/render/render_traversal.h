// The drawing walk shared by the node classes' ExecTraverse: one node under
// the current world matrix, and the group walk with its pickable sensor.
#pragma once

#include <cstdint>

#include "scenegraph/core/node_depth.h"

class KsNode;
class KsMFNode;
class KsMatrix;

// Deepest chain of nested traversals; nodes below it are not drawn.
constexpr int KS_MAX_TRAVERSE_DEPTH = KS_MAX_NODE_DEPTH;

// Shapes one frame draws at most: far above any real world, so that a
// small file whose USE graph doubles at each level (2^30 paths to one
// shape) cannot freeze a frame. A frame that meets more leaves the rest out.
constexpr int KS_MAX_FRAME_SHAPES = 200000;

// What one frame's walk may cost, in units of work: a node entered, a
// primitive ended and each of its vertices (at the tessellation level in
// force) and what it may paint, a step of a geometry walk (an index passed, a grid cell, a spine
// point). Any world may spend the floor, and so much more for each byte of
// the files it was read from: the grid of 498,002 triangles costs 4 million
// of its 20.5 MB's 84 million, while a 697-byte file of Groups each holding
// the one before twice (131,072 Spheres, 14.7 million vertices) stops at
// the floor. A frame past it leaves the rest out, as past the shapes.
constexpr int64_t KS_FRAME_WORK_FLOOR = 2000000;
constexpr int64_t KS_FRAME_WORK_PER_BYTE = 4;
// The pixels a polygon may paint (its box on the screen) that cost one unit:
// a window of 640 x 480 filled costs 600 units, so a frame at the floor fills
// it about 3,300 times at most (0.5 s of the 32-bit program's painting).
constexpr int64_t KS_FRAME_PIXELS_PER_UNIT = 512;

// node->ExecTraverse(matrix), or 0 without entering it when node is null,
// already on the path being drawn (a graph made cyclic by events), too deep,
// or past the frame's shapes or work.
// A null matrix stands for the identity.
int KsTraverseNode(KsNode* node, KsMatrix* matrix);

// The group walk: the first pointing-sensor child makes its descriptor's
// pick id current for all children, which are drawn in order up to the
// first non-zero result; that result (or 0) is returned.
int KsTraverseGroup(KsNode* group, KsMFNode* children, KsMatrix* matrix);

// A frame's traversal begins: no shape or work counted, nothing left out.
void KsStartTraversalFrame();
// The world drawn from now on was read from files of so many bytes: what
// its frames (and the picks and exports made of them) may cost grows by it.
void KsSetTraversalWorldBytes(int64_t bytes);
// Adds units of work to the frame under way; false once it is past its
// allowance, and the frame leaves out what charged it.
bool KsChargeFrameWork(int64_t units);
// Whether the frame under way has work left to spend.
bool KsTraversalWorkFits();
// The frame's work so far, and what it may spend.
int64_t KsTraversalWork();
int64_t KsTraversalWorkLimit();
// Shapes the frame under way (or the last) drew, and 1 when it left nodes
// out because it met too many shapes or spent its work.
int KsTraversalShapeVisits();
int KsTraversalWasCut();

// Looks the cycle guard took at the nodes it was asked to enter since the
// last reset: one a node, whatever the depth of the path.
long long KsTraversalPathChecks();

// An empty path, no world bytes, no frame counts. The base class's counter
// is reset by KsNode::ResetGlobals; the walk's warnings, repeated kinds of
// the libraries' messages, by KsResetDiagnostics.
void KsResetRenderTraversal();
