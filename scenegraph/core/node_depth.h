#ifndef KS_NODE_DEPTH_H
#define KS_NODE_DEPTH_H

#include <cstddef>

// How deep a scene may nest: a node held in a field of another is one level
// below it, whether the text nests it there or a USE names it. Every walk
// over the nodes (the first pass over the text, realising, PROTO copies and
// their instances, boxes, drawing and picking, exports and the writer)
// follows the same number of levels, so that nothing is read that cannot be
// drawn or written; deeper nodes are left out and the user is told.
// 5,000 levels of grouping and the shape, its appearance and geometry below
// them.
constexpr int KS_MAX_NODE_DEPTH = 5008;

// The walks that can reach the bound (a frame, a read, a scene's box, an
// export) run on a stack of their own sized from it (KsOnWalkStack), in
// every build: the part of it below the walk's start and above its deepest
// node (a primitive's drawing, a field's parsing) is KS_STACK_OUTSIDE_WALKS,
// and each level of a recursive walk may take KS_STACK_PER_LEVEL, enough for
// the frames of the build with AddressSanitizer. A frame that grows past it
// fails a test, not a user.
constexpr std::size_t KS_STACK_PER_LEVEL = 4096;
constexpr std::size_t KS_STACK_OUTSIDE_WALKS = std::size_t{1} << 20;
constexpr std::size_t KS_WALK_STACK_BYTES =
    KS_STACK_PER_LEVEL * KS_MAX_NODE_DEPTH + KS_STACK_OUTSIDE_WALKS;

#endif
