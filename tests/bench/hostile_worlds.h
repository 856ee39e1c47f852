// Small files that multiply when read or drawn: PROTOs nested in one
// another's bodies and used many times at each level, PROTO instances nested
// through an MFNode field that their body holds by IS, and a USE graph that
// doubles at each level. Shared by the tests, which count the work, and the
// benchmarks, which time it.
#ifndef LV_BENCH_HOSTILE_WORLDS_H
#define LV_BENCH_HOSTILE_WORLDS_H

#include <string>

#include "tests/bench/bounded_worlds.h"

namespace lvbench {

// PROTO L0 holds the declaration of L1 and uses it `width` times, L1 holds
// L2 ... down to `levels`; the file uses L0 `instances` times. Five levels
// of ten with 40 instances: each instance would build some 22,000 nodes.
inline std::string NestedProtoWorld(int levels, int width, int instances) {
  std::string t = "#VRML V2.0 utf8\n";
  for (int i = 0; i < levels; ++i) t += "PROTO L" + std::to_string(i) + " [ ] { ";
  t += "Shape { geometry Box { } } ";
  for (int i = levels - 1; i >= 0; --i) {
    t += "}\n";
    const int uses = i == 0 ? instances : width;
    for (int k = 0; k < uses; ++k) t += "L" + std::to_string(i) + " { } ";
  }
  return t + "\n";
}

// P { k [ P { k [ ... Shape { geometry Box { } } ] } ] }, `levels` deep,
// where P's body holds k by IS: the instance's field and its private scene
// lead to the same nodes at every level.
inline std::string ProtoIsNest(int levels) {
  std::string t =
      "#VRML V2.0 utf8\n"
      "PROTO P [ exposedField MFNode k [ ] ] { Group { children IS k } }\n";
  for (int i = 0; i < levels; ++i) t += "P{k[";
  t += "Shape{geometry Box{}}";
  for (int i = 0; i < levels; ++i) t += "]}";
  return t + "\n";
}

// DEF A0 Shape { ... } and DEF An Group { children [ USE An-1 USE An-1 ] }
// for n up to `levels`: 2^levels paths to the one shape.
inline std::string UseGraph(int levels) {
  std::string t = "#VRML V2.0 utf8\nDEF A0 Shape { geometry Box { } }\n";
  for (int i = 1; i <= levels; ++i) {
    const std::string prev = "A" + std::to_string(i - 1);
    t +=
        "DEF A" + std::to_string(i) + " Group { children [ USE " + prev + " USE " + prev + " ] }\n";
  }
  return t;
}

// PROTO L0 [ field SFBool b TRUE ... ] { PROTO L1 ... { ... } <what> L1 { } x width }
// nested `levels` deep, L0 used once: what each level's body or interface
// holds (`body`, `iface`) multiplies by width^level. The classes of small
// files whose copies make tables, not nodes: IS bindings, interface
// fields, eventIns, routes.
inline std::string NestedCopyWorld(int levels, int width, const std::string& iface,
                                   const std::string& body) {
  std::string t = "#VRML V2.0 utf8\n";
  for (int i = 0; i < levels; ++i)
    t += "PROTO L" + std::to_string(i) + " [ field SFBool b TRUE\n" + iface + "] {\n";
  for (int i = levels - 1; i >= 0; --i) {
    t += body;
    if (i + 1 < levels)
      for (int k = 0; k < width; ++k) t += "L" + std::to_string(i + 1) + " { } ";
    t += "}\n";
  }
  return t + "L0 { }\n";
}

// `count` lines made by line(i).
template <class Line>
std::string Lines(int count, Line line) {
  std::string t;
  for (int i = 0; i < count; ++i) t += line(i);
  return t;
}

// One SFBool handed by IS `count` times in each body.
inline std::string IsBindingsWorld(int count) {
  return NestedCopyWorld(
      4, 10, "", "Collision { " + Lines(count, [](int) { return "collide IS b\n"; }) + "}\n");
}

// `count` interface fields at each level.
inline std::string InterfaceFieldsWorld(int count) {
  return NestedCopyWorld(
      4, 10, Lines(count, [](int i) { return "field SFBool f" + std::to_string(i) + " TRUE\n"; }),
      "Group { }\n");
}

// `count` eventIns at each level.
inline std::string EventInsWorld(int count) {
  return NestedCopyWorld(
      4, 10, Lines(count, [](int i) { return "eventIn SFBool e" + std::to_string(i) + "\n"; }),
      "Group { }\n");
}

// `count` routes in each body.
inline std::string BodyRoutesWorld(int count) {
  return NestedCopyWorld(4, 10, "",
                         "DEF T TimeSensor { } DEF U TimeSensor { }\n" +
                             Lines(count, [](int) { return "ROUTE T.enabled TO U.enabled\n"; }));
}

// A default of `strings` empty strings handed by IS to a Text, `instances`
// times.
inline std::string EmptyStringsWorld(int strings, int instances) {
  std::string t = "#VRML V2.0 utf8\nPROTO P [ field MFString s [";
  for (int i = 0; i < strings; ++i) t += " \"\"";
  t += " ] ] { Shape { geometry Text { string IS s } } }\n";
  for (int i = 0; i < instances; ++i) t += "P { }\n";
  return t;
}

// The cycle check's lattice (ChildrenRouteLattice's groups, from bounded
// worlds) with an empty top, nested `levels` deep `width` wide, each level
// handing its kids on by IS: every instance sets its lattice off as it is
// built.
inline std::string NestedLatticeWorld(int groups, int leaves, int levels, int width) {
  std::string t = "#VRML V2.0 utf8\n";
  for (int l = 0; l < levels; ++l) {
    t += "PROTO L" + std::to_string(l) + " [ exposedField MFNode kids [ ] ] {\n" +
         ChildrenRouteLatticeBody(groups, leaves);
  }
  for (int l = levels - 1; l >= 0; --l) {
    if (l + 1 < levels)
      for (int k = 0; k < width; ++k) t += "L" + std::to_string(l + 1) + " { kids IS kids }\n";
    t += "}\n";
  }
  return t + "L0 { }\n";
}

// The lattice in `instances` instances at the top, each with an empty top.
inline std::string LatticeInstancesWorld(int groups, int leaves, int instances) {
  std::string t = NestedLatticeWorld(groups, leaves, 1, 0);
  t.resize(t.size() - std::string("L0 { }\n").size());
  for (int i = 0; i < instances; ++i) t += "L0 { }\n";
  return t;
}

// Instances `nesting` PROTOs deep, each handing its MFNode on to the one
// inside, chained through USE `length` times: every hand-on checks the whole
// chain below for a cycle, so the work grows as the square of the chain.
inline std::string InstanceChainWorld(int nesting, int length) {
  std::string decl = "PROTO P1 [ field MFNode n [ ] ] { Group { children IS n } }\n";
  for (int k = 2; k <= nesting; ++k)
    decl = "PROTO P" + std::to_string(k) + " [ field MFNode n [ ] ] {\n" + decl + "P" +
           std::to_string(k - 1) + " { n IS n }\n}\n";
  const std::string top = " P" + std::to_string(nesting);
  std::string t =
      "#VRML V2.0 utf8\n" + decl + "DEF A0" + top + " { n Shape { geometry Box { } } }\n";
  for (int i = 1; i < length; ++i)
    t += "DEF A" + std::to_string(i) + top + " { n USE A" + std::to_string(i - 1) + " }\n";
  return t;
}

// A PROTO whose body holds `points` points, used `instances` times: a file
// of about 100 KB that really holds some 200 MB once read.
inline std::string ExpandingWorld(int points, int instances) {
  std::string t = "#VRML V2.0 utf8\nPROTO P [ ] { Coordinate { point [\n";
  for (int i = 0; i < points; ++i)
    t += std::to_string(i % 10) + " " + std::to_string(i % 7) + " 1,\n";
  t += "] } }\n";
  for (int i = 0; i < instances; ++i) t += "P { }\n";
  return t;
}

// A PROTO with a label in its body used `instances` times, then `dropped`
// labelled nodes that their field lets go of while the file is read (the
// field given twice): every instance copy is a label table of its own.
inline std::string LabelledDropsWorld(int instances, int dropped) {
  std::string t = "#VRML V2.0 utf8\nPROTO P [ ] { DEF D Group { } }\n";
  for (int i = 0; i < instances; ++i) t += "P { }\n";
  for (int i = 0; i < dropped; ++i)
    t += "Transform { children DEF B Group { } children Group { } }\n";
  return t;
}

// `world` grown to about `bytes` by one WorldInfo of padding strings put
// before it: text that widens a read's allowance and costs nothing to read.
inline std::string PaddedWorld(const std::string& world, size_t bytes) {
  const std::string line(200, 'p');
  std::string t = "#VRML V2.0 utf8\nWorldInfo { info [\n";
  while (t.size() + world.size() + 8 < bytes) t += "\"" + line + "\"\n";
  t += "] }\n";
  return t + world.substr(world.find('\n') + 1);
}

// One Coordinate whose point list holds `points` points: a list whose
// array is most of what the file costs.
inline std::string LongListWorld(int points) {
  std::string t = "#VRML V2.0 utf8\nCoordinate { point [\n";
  t.reserve(t.size() + (size_t)points * 7 + 8);
  for (int i = 0; i < points; ++i) t += "1 2 3,\n";
  return t + "] }\n";
}

// Ordinary worlds of many small nodes, whose memory is mostly the blocks
// of their nodes and fields: `count` shapes each of its own, the same
// shape used `count` times, and `count` instances of a PROTO of one shape.
inline std::string Placed(int i) {
  return std::to_string(i % 250) + " " + std::to_string(i / 250) + " 0";
}
inline std::string ShapesWorld(int count) {
  std::string t = "#VRML V2.0 utf8\n";
  for (int i = 0; i < count; ++i)
    t += "Transform { translation " + Placed(i) +
         " children Shape { appearance Appearance { material Material { } }"
         " geometry Box { } } }\n";
  return t;
}
inline std::string DefUseWorld(int count) {
  std::string t =
      "#VRML V2.0 utf8\nDEF S Shape { appearance Appearance { material Material { } }"
      " geometry Box { } }\n";
  for (int i = 0; i < count; ++i)
    t += "Transform { translation " + Placed(i) + " children USE S }\n";
  return t;
}
inline std::string ProtoShapesWorld(int count) {
  std::string t =
      "#VRML V2.0 utf8\nPROTO P [ field SFVec3f t 0 0 0 ] { Transform { translation IS t"
      " children Shape { appearance Appearance { material Material { } } geometry Box { } } } "
      "}\n";
  for (int i = 0; i < count; ++i) t += "P { t " + Placed(i) + " }\n";
  return t;
}

}  // namespace lvbench

#endif
