// The libraries' messages to whoever runs them. Each is posted whole by one
// call: its first line says where it was raised ("KsNode::LookUpMember()"),
// the lines after it, indented, what happened. They go to stderr unless a
// handler takes them (a test reading what was said, a host showing it).
#pragma once

#include <cstddef>

// Messages a file can make repeat without end (a node drawn on many paths
// every frame, a route run every tick to an event its target lacks, each
// copy of a PROTO saying what its declaration got wrong): each kind is
// posted at most five times in the life of the process, so a small file
// cannot write megabytes.
enum KsRepeatedMessage {
  kKsSayImageTexture,
  kKsSayBillboard,
  kKsSayFaceSetCoordinate,
  kKsSayLineSetCoordinate,
  kKsSayElevationHeight,
  kKsSayIndexRange,        // a list's own message of an index it does not have
  kKsSayDroppedEvent,      // an event past the cascade's bounds
  kKsSayHolderRefused,     // a node refused as a child of one it holds
  kKsSayBaseTraverse,      // a node drawn that has no drawing of its own
  kKsSayZeroAxis,          // a rotation about no axis
  kKsSayZeroScale,         // a scale by zero
  kKsSayNodeType,          // a field holding a node of a type it does not take
  kKsSayMemberOverflow,    // a node given more fields than its table holds
  kKsSayEventInOverflow,   // a node given more eventIns than its table holds
  kKsSayInterfaceBinding,  // a PROTO's field its body does not use, or cannot take
  kKsSayUnknownEvent,      // an event sent to a node that has no such event
  kKsSayEventType,         // an event of a type its target does not take
  kKsSayFractionRange,     // an interpolator's fraction outside its keys
  kKsSayChangeRefused,     // a node that refused a new value of its field
  kKsRepeatedMessageKinds
};

// How many times each repeated kind is said at most.
constexpr int kKsRepeatedMessageLimit = 5;

// A message as posted. Nothing is allocated from the counted heap to post
// it: a message may come while memory runs out, or from a destructor.
struct KsDiagnostic {
  const char* text;    // the whole message, as written to stderr
  size_t length;       // of text
  size_t whereLength;  // of its first line, without the newline
};

using KsDiagnosticHandler = void (*)(const KsDiagnostic& message, void* context);

// Posts one message. format and what follows are printf's; the text is the
// message's lines, each ending in a newline.
void KsDiagnose(const char* format, ...) __attribute__((format(printf, 1, 2)));

// As KsDiagnose for a kind said at most kKsRepeatedMessageLimit times:
// true when this one was posted.
bool KsDiagnoseRepeated(KsRepeatedMessage kind, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Takes one of the kind's turns without posting, for a message that is
// posted further in (a list's own index message, several lines built by a
// helper): true while the kind may still be said, counting this time.
bool KsTakeRepeatedTurn(KsRepeatedMessage kind);

// Messages go to handler (with context) from now on; null sends them to
// stderr again. Returns the handler that was in place (null for stderr).
KsDiagnosticHandler KsSetDiagnosticHandler(KsDiagnosticHandler handler, void* context = nullptr);

// Back to the start: stderr, and every repeated kind's turns whole again.
void KsResetDiagnostics();
