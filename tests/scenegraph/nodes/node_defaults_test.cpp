/*
 * Checks that every node class the library registers matches a hand-written table of its VRML node
 * type: keyword, eventIns, and members in order, with each member's field class, event flags and
 * default value. The fixture resets and re-registers the node library, then nodes are made through
 * a KsPartition and compared row by row with NodeTypes. Defaults are compared as lists of words:
 * WordsOfText turns the table's VRML text into words and WordsOfField does the same for the live
 * field, so "1.0" and 1.0f meet. Further tests check the exact bits of the SpotLight angles, the
 * group classes' shared eventIns and children member, and which classes NewInstance can duplicate.
 * Nodes made by the tests are taken with Ref and released with Unref.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "scenegraph/core/diagnostics_capture.h"
#include "scenegraph/core/fields/mf_fields.h"
#include "scenegraph/core/object/node_factory.h"
#include "scenegraph/core/partition/partition.h"
#include "scenegraph/core/fields/sf_fields.h"
#include "scenegraph/nodes/node_library.h"
#include "scenegraph/nodes/node_library_state.h"

namespace {

// Copies the float's bytes into an integer so a test can compare the exact bit pattern. memcpy
// avoids reading the float through an integer pointer, and equal bits rule out even a one-step
// rounding difference that a tolerance would hide.
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// One member as the node type's description gives it. Kind: 'e' exposed
// (takes set_ events, sends its changes), 'f' plain field (no events), 's'
// plain field that takes set_ events and sends none. The default is written
// as VRML text; "=name" says the member is the same field as member name.
struct Member {
  // Member name as GetMember reports it, and the key FindMember uses to resolve an "=name" alias.
  const char* name;
  // Expected field class name, compared as a string with the field's GetClassName; it is also the
  // string WordsOfField dispatches on.
  const char* fieldClass;
  // 'e', 'f' or 's'; the members test turns this into the expected noEventIn, noEventOut and
  // GetNoPropagate values.
  char kind;
  // Default as VRML text for WordsOfText, or "=name" when this member must share the field object
  // of the named member.
  const char* vrml;
};

// Expected shape of one node class: the keyword passed to CreateNode, its eventIns in index order,
// and its members in index order.
struct NodeType {
  const char* keyword;
  std::vector<const char*> eventIns;
  std::vector<Member> members;
};

// Registration order throughout. Written from the node types' descriptions,
// not from the classes; where a class goes its own way on purpose, the row
// says so.
const std::vector<NodeType>& NodeTypes() {
  // These are function-local statics, so the table is built once, on the first call, and the
  // returned reference stays valid for the whole run. The rows for the group classes take these
  // three members as their leading members.
  static const std::vector<Member> group = {
      {"children", "KsMFNode", 'e', "[]"},
      {"bboxCenter", "KsSFVec3f", 'f', "0 0 0"},
      {"bboxSize", "KsSFVec3f", 'f', "-1 -1 -1"},
  };
  // Every group class must report these as eventIns 0 and 1, in this order.
  static const std::vector<const char*> groupEvents = {"addChildren", "removeChildren"};
  // Copies the shared group members and appends the class's own, so the group members come first,
  // as the GetMember index order is checked.
  auto groupWith = [](std::vector<Member> own) {
    std::vector<Member> all = group;
    all.insert(all.end(), own.begin(), own.end());
    return all;
  };
  // Builds an interpolator row: one eventIn, then key and keyValue of the given list class, each
  // followed by an alias that must be the very same field. For example, "keys" with "=key" makes
  // the test look up "key" and compare the two field pointers.
  auto interpolator = [](const char* keyword, const char* valueClass) {
    return NodeType{keyword,
                    {"fraction"},
                    {{"key", "KsMFFloat", 'e', "[]"},
                     {"keys", "KsMFFloat", 'e', "=key"},
                     {"keyValue", valueClass, 'e', "[]"},
                     {"values", valueClass, 'e', "=keyValue"}}};
  };
  // Transform spells out its members instead of using groupWith because its bboxSize default is "0
  // 0 0", while the shared group members have "-1 -1 -1".
  static const std::vector<NodeType> types = {
      // Grouping.
      {"Group", groupEvents, group},
      {"Inline", groupEvents, groupWith({{"url", "KsMFString", 'e', "[]"}})},
      {"Transform",
       groupEvents,
       {{"children", "KsMFNode", 'e', "[]"},
        {"bboxCenter", "KsSFVec3f", 'f', "0 0 0"},
        {"bboxSize", "KsSFVec3f", 'f', "0 0 0"},
        {"center", "KsSFVec3f", 'e', "0 0 0"},
        {"rotation", "KsSFRotation", 'e', "0 0 1 0"},
        {"scale", "KsSFVec3f", 'e', "1 1 1"},
        {"scaleOrientation", "KsSFRotation", 'e', "0 0 1 0"},
        {"translation", "KsSFVec3f", 'e', "0 0 0"}}},
      {"Anchor", groupEvents,
       groupWith({{"description", "KsSFString", 'e', "\"\""},
                  {"parameter", "KsMFString", 'e', "[]"},
                  {"url", "KsMFString", 'e', "[]"}})},
      {"Collision", groupEvents,
       groupWith({{"collide", "KsSFBool", 'e', "TRUE"}, {"proxy", "KsSFNode", 'f', "NULL"}})},
      {"Billboard", groupEvents, groupWith({{"axisOfRotation", "KsSFVec3f", 'e', "0 1 0"}})},
      {"LOD",
       {},
       {{"level", "KsMFNode", 'e', "[]"},
        {"center", "KsSFVec3f", 'f', "0 0 0"},
        {"range", "KsMFFloat", 'f', "[]"}}},
      {"Switch", {}, {{"choice", "KsMFNode", 'e', "[]"}, {"whichChoice", "KsSFInt", 'e', "-1"}}},
      // Shape, appearance, lights and other data.
      {"Shape",
       {},
       {{"appearance", "KsSFNode", 'e', "NULL"}, {"geometry", "KsSFNode", 'e', "NULL"}}},
      {"Appearance",
       {},
       {{"material", "KsSFNode", 'e', "NULL"},
        {"texture", "KsSFNode", 'e', "NULL"},
        {"textureTransform", "KsSFNode", 'e', "NULL"}}},
      {"Material",
       {},
       {{"ambientIntensity", "KsSFFloat", 'e', "0.2"},
        {"diffuseColor", "KsSFColor", 'e', "0.8 0.8 0.8"},
        {"emissiveColor", "KsSFColor", 'e', "0 0 0"},
        {"shininess", "KsSFFloat", 'e', "0.2"},
        {"specularColor", "KsSFColor", 'e', "0 0 0"},
        {"transparency", "KsSFFloat", 'e', "0"}}},
      {"ImageTexture",
       {},
       {{"url", "KsMFString", 'e', "[]"},
        {"repeatS", "KsSFBool", 'f', "TRUE"},
        {"repeatT", "KsSFBool", 'f', "TRUE"}}},
      {"PixelTexture",
       {},
       {{"image", "KsSFImage", 'e', "0 0 0"},
        {"repeatS", "KsSFBool", 'f', "TRUE"},
        {"repeatT", "KsSFBool", 'f', "TRUE"}}},
      {"MovieTexture",
       {},
       {{"loop", "KsSFBool", 'e', "FALSE"},
        {"speed", "KsSFFloat", 'e', "1.0"},
        {"startTime", "KsSFTime", 'e', "0"},
        {"stopTime", "KsSFTime", 'e', "0"},
        {"url", "KsMFString", 'e', "[]"},
        {"repeatS", "KsSFBool", 'f', "TRUE"},
        {"repeatT", "KsSFBool", 'f', "TRUE"}}},
      {"TextureTransform",
       {},
       {{"center", "KsSFVec2f", 'e', "0 0"},
        {"rotation", "KsSFFloat", 'e', "0"},
        {"scale", "KsSFVec2f", 'e', "1 1"},
        {"translation", "KsSFVec2f", 'e', "0 0"}}},
      {"FontStyle",
       {},
       {{"family", "KsSFString", 'f', "\"SERIF\""},
        {"horizontal", "KsSFBool", 'f', "TRUE"},
        {"justify", "KsMFString", 'f', "[ \"BEGIN\" ]"},
        {"language", "KsSFString", 'f', "\"\""},
        {"leftToRight", "KsSFBool", 'f', "TRUE"},
        {"size", "KsSFFloat", 'f', "1.0"},
        {"spacing", "KsSFFloat", 'f', "1.0"},
        {"style", "KsSFString", 'f', "\"PLAIN\""},
        {"topToBottom", "KsSFBool", 'f', "TRUE"}}},
      {"DirectionalLight",
       {},
       {{"ambientIntensity", "KsSFFloat", 'e', "0"},
        {"color", "KsSFColor", 'e', "1 1 1"},
        {"direction", "KsSFVec3f", 'e', "0 0 -1"},
        {"intensity", "KsSFFloat", 'e', "1"},
        {"on", "KsSFBool", 'e', "TRUE"}}},
      {"PointLight",
       {},
       {{"ambientIntensity", "KsSFFloat", 'e', "0"},
        {"attenuation", "KsSFVec3f", 'e', "1 0 0"},
        {"color", "KsSFColor", 'e', "1 1 1"},
        {"intensity", "KsSFFloat", 'e', "1"},
        {"location", "KsSFVec3f", 'e', "0 0 0"},
        {"on", "KsSFBool", 'e', "TRUE"},
        {"radius", "KsSFFloat", 'e', "100"}}},
      {"SpotLight",
       {},
       {{"ambientIntensity", "KsSFFloat", 'e', "0"},
        {"attenuation", "KsSFVec3f", 'e', "1 0 0"},
        {"beamWidth", "KsSFFloat", 'e', "1.570796"},
        {"color", "KsSFColor", 'e', "1 1 1"},
        {"cutOffAngle", "KsSFFloat", 'e', "0.785398"},
        {"direction", "KsSFVec3f", 'e', "0 0 -1"},
        {"intensity", "KsSFFloat", 'e', "1"},
        {"location", "KsSFVec3f", 'e', "0 0 0"},
        {"on", "KsSFBool", 'e', "TRUE"},
        {"radius", "KsSFFloat", 'e', "100"}}},
      {"Sound",
       {},
       {{"direction", "KsSFVec3f", 'e', "0 0 1"},
        {"intensity", "KsSFFloat", 'e', "1"},
        {"location", "KsSFVec3f", 'e', "0 0 0"},
        {"maxBack", "KsSFFloat", 'e', "10"},
        {"maxFront", "KsSFFloat", 'e', "10"},
        {"minBack", "KsSFFloat", 'e', "1"},
        {"minFront", "KsSFFloat", 'e', "1"},
        {"priority", "KsSFFloat", 'e', "0"},
        {"source", "KsSFNode", 'e', "NULL"},
        {"spatialize", "KsSFBool", 'f', "TRUE"}}},
      {"AudioClip",
       {},
       {{"description", "KsSFString", 'e', "\"\""},
        {"loop", "KsSFBool", 'e', "FALSE"},
        {"pitch", "KsSFFloat", 'e', "1.0"},
        {"startTime", "KsSFTime", 'e', "0"},
        {"stopTime", "KsSFTime", 'e', "0"},
        {"url", "KsMFString", 'e', "[]"}}},
      {"Script",
       {},
       {{"url", "KsMFString", 'e', "[]"},
        {"directOutput", "KsSFBool", 'f', "FALSE"},
        {"mustEvaluate", "KsSFBool", 'f', "FALSE"}}},
      {"WorldInfo", {}, {{"info", "KsMFString", 'f', "[]"}, {"title", "KsSFString", 'f', "\"\""}}},
      // Sensors.
      {"TouchSensor", {}, {{"enabled", "KsSFBool", 'e', "TRUE"}}},
      {"TimeSensor",
       {},
       {{"cycleInterval", "KsSFTime", 'e', "1.0"},
        {"enabled", "KsSFBool", 'e', "TRUE"},
        {"loop", "KsSFBool", 'e', "FALSE"},
        {"startTime", "KsSFTime", 'e', "0"},
        {"stopTime", "KsSFTime", 'e', "0"}}},
      {"PlaneSensor",
       {},
       {{"autoOffset", "KsSFBool", 'e', "TRUE"},
        {"enabled", "KsSFBool", 'e', "TRUE"},
        {"maxPosition", "KsSFVec2f", 'e', "-1 -1"},
        {"minPosition", "KsSFVec2f", 'e', "0 0"},
        {"offset", "KsSFVec3f", 'e', "0 0 0"}}},
      {"ProximitySensor",
       {},
       {{"center", "KsSFVec3f", 'e', "0 0 0"},
        {"size", "KsSFVec3f", 'e', "0 0 0"},
        {"enabled", "KsSFBool", 'e', "TRUE"}}},
      {"VisibilitySensor",
       {},
       {{"center", "KsSFVec3f", 'e', "0 0 0"},
        {"enabled", "KsSFBool", 'e', "TRUE"},
        {"size", "KsSFVec3f", 'e', "0 0 0"}}},
      {"CylinderSensor",
       {},
       {{"autoOffset", "KsSFBool", 'e', "TRUE"},
        {"diskAngle", "KsSFFloat", 'e', "0.262"},
        {"enabled", "KsSFBool", 'e', "TRUE"},
        {"maxAngle", "KsSFFloat", 'e', "-1"},
        {"minAngle", "KsSFFloat", 'e', "0"},
        {"offset", "KsSFFloat", 'e', "0"}}},
      {"SphereSensor",
       {},
       {{"autoOffset", "KsSFBool", 'e', "TRUE"},
        {"enabled", "KsSFBool", 'e', "TRUE"},
        {"offset", "KsSFRotation", 'e', "1 0 0 0"}}},
      // Interpolators.
      interpolator("ScalarInterpolator", "KsMFFloat"),
      interpolator("PositionInterpolator", "KsMFVec3f"),
      interpolator("ColorInterpolator", "KsMFColor"),
      interpolator("OrientationInterpolator", "KsMFRotation"),
      interpolator("CoordinateInterpolator", "KsMFVec3f"),
      interpolator("NormalInterpolator", "KsMFVec3f"),
      // Primitive solids.
      {"Sphere", {}, {{"radius", "KsSFFloat", 'f', "1"}}},
      {"Box", {}, {{"size", "KsSFVec3f", 'f', "2 2 2"}}},
      {"Cylinder",
       {},
       {{"bottom", "KsSFBool", 'f', "TRUE"},
        {"height", "KsSFFloat", 'f', "2"},
        {"radius", "KsSFFloat", 'f', "1"},
        {"side", "KsSFBool", 'f', "TRUE"},
        {"top", "KsSFBool", 'f', "TRUE"}}},
      {"Cone",
       {},
       {{"bottomRadius", "KsSFFloat", 'f', "1"},
        {"height", "KsSFFloat", 'f', "2"},
        {"side", "KsSFBool", 'f', "TRUE"},
        {"bottom", "KsSFBool", 'f', "TRUE"}}},
      // Geometric properties.
      {"Coordinate", {}, {{"point", "KsMFVec3f", 'e', "[]"}}},
      // Exposed, so that a NormalInterpolator's value can be routed to it.
      {"Normal", {}, {{"vector", "KsMFVec3f", 'e', "[]"}}},
      {"Color", {}, {{"color", "KsMFColor", 'e', "[]"}, {"rgb", "KsMFColor", 'e', "=color"}}},
      {"TextureCoordinate", {}, {{"point", "KsMFVec2f", 'e', "[]"}}},
      // Bindable.
      {"Viewpoint",
       {"bind"},
       {{"fieldOfView", "KsSFFloat", 'e', "0.785398"},
        {"jump", "KsSFBool", 'e', "TRUE"},
        {"orientation", "KsSFRotation", 'e', "0 0 1 0"},
        {"position", "KsSFVec3f", 'e', "0 0 10"},
        {"description", "KsSFString", 'f', "\"\""}}},
      // Nothing reads these; the defaults are VRML 2.0's own.
      {"NavigationInfo",
       {"bind"},
       {{"avatarSize", "KsMFFloat", 'e', "[ 0.25 1.6 0.75 ]"},
        {"headlight", "KsSFBool", 'e', "TRUE"},
        {"speed", "KsSFFloat", 'e', "1.0"},
        {"type", "KsMFString", 'e', "[ \"WALK\" \"ANY\" ]"},
        {"visibilityLimit", "KsSFFloat", 'e', "0.0"}}},
      {"Fog",
       {"bind"},
       {{"color", "KsSFColor", 'e', "1 1 1"},
        {"fogType", "KsSFString", 'e', "\"LINEAR\""},
        {"visibilityRange", "KsSFFloat", 'e', "0"}}},
      {"Background",
       {"bind"},
       {{"groundAngle", "KsMFFloat", 'e', "[]"},
        {"groundColor", "KsMFColor", 'e', "[]"},
        {"backUrl", "KsMFString", 'e', "[]"},
        {"bottomUrl", "KsMFString", 'e', "[]"},
        {"frontUrl", "KsMFString", 'e', "[]"},
        {"leftUrl", "KsMFString", 'e', "[]"},
        {"rightUrl", "KsMFString", 'e', "[]"},
        {"topUrl", "KsMFString", 'e', "[]"},
        {"skyAngle", "KsMFFloat", 'e', "[]"},
        {"skyColor", "KsMFColor", 'e', "[]"}}},
      // Point, line and face sets. The index lists take set_ events, as
      // VRML 2.0 files route to them.
      {"PointSet", {}, {{"color", "KsSFNode", 'e', "NULL"}, {"coord", "KsSFNode", 'e', "NULL"}}},
      {"IndexedLineSet",
       {},
       {{"color", "KsSFNode", 'e', "NULL"},
        {"coord", "KsSFNode", 'e', "NULL"},
        {"colorIndex", "KsMFInt", 's', "[]"},
        {"colorPerVertex", "KsSFBool", 'f', "TRUE"},
        {"coordIndex", "KsMFInt", 's', "[]"}}},
      {"IndexedFaceSet",
       {},
       {{"color", "KsSFNode", 'e', "NULL"},
        {"coord", "KsSFNode", 'e', "NULL"},
        {"normal", "KsSFNode", 'e', "NULL"},
        {"texCoord", "KsSFNode", 'e', "NULL"},
        {"ccw", "KsSFBool", 'f', "TRUE"},
        {"colorIndex", "KsMFInt", 's', "[]"},
        {"colorPerVertex", "KsSFBool", 'f', "TRUE"},
        {"convex", "KsSFBool", 'f', "TRUE"},
        {"coordIndex", "KsMFInt", 's', "[]"},
        {"creaseAngle", "KsSFFloat", 'f', "0"},
        {"normalIndex", "KsMFInt", 's', "[]"},
        {"normalPerVertex", "KsSFBool", 'f', "TRUE"},
        {"solid", "KsSFBool", 'f', "TRUE"},
        {"texCoordIndex", "KsMFInt", 's', "[]"}}},
      // Text, extrusion and elevation grid. The extrusion's lists and the
      // grid's heights take set_ events, as VRML 2.0 files route to them.
      {"Text",
       {},
       {{"string", "KsMFString", 'e', "[]"},
        {"fontStyle", "KsSFNode", 'e', "NULL"},
        {"length", "KsMFFloat", 'e', "[]"},
        {"maxExtent", "KsSFFloat", 'e', "0"}}},
      {"Extrusion",
       {},
       {{"beginCap", "KsSFBool", 'f', "TRUE"},
        {"ccw", "KsSFBool", 'f', "TRUE"},
        {"convex", "KsSFBool", 'f', "TRUE"},
        {"creaseAngle", "KsSFFloat", 'f', "0"},
        {"crossSection", "KsMFVec2f", 's', "[ 1 1, 1 -1, -1 -1, -1 1, 1 1 ]"},
        {"endCap", "KsSFBool", 'f', "TRUE"},
        {"orientation", "KsMFRotation", 's', "[ 0 1 0 0 ]"},
        {"scale", "KsMFVec2f", 's', "[ 1 1 ]"},
        {"solid", "KsSFBool", 'f', "TRUE"},
        {"spine", "KsMFVec3f", 's', "[ 0 0 0, 0 1 0 ]"}}},
      {"ElevationGrid",
       {},
       {{"color", "KsSFNode", 'e', "NULL"},
        {"normal", "KsSFNode", 'e', "NULL"},
        {"texCoord", "KsSFNode", 'e', "NULL"},
        {"height", "KsMFFloat", 's', "[]"},
        {"colorPerVertex", "KsSFBool", 'f', "TRUE"},
        {"creaseAngle", "KsSFFloat", 'f', "0"},
        {"normalPerVertex", "KsSFBool", 'f', "TRUE"},
        {"solid", "KsSFBool", 'f', "TRUE"},
        {"xDimension", "KsSFInt", 'f', "0"},
        {"xSpacing", "KsSFFloat", 'f', "0"},
        {"zDimension", "KsSFInt", 'f', "0"},
        {"zSpacing", "KsSFFloat", 'f', "0"}}},
  };
  return types;
}

// Values compare as words: a number as the float it reads as ("%.9g" tells
// every float apart), a boolean as TRUE or FALSE, a text in quotes, a node
// as NULL or "node".
std::string NumberWord(float f) {
  // The longest "%.9g" float, such as a sign, nine digits, a point and an exponent, is about 15
  // characters, well inside 32.
  char text[32];
  // Nine significant digits make distinct floats print differently, so equal strings mean equal
  // floats. For example, the text "0.2" and a field holding 0.2f both read as the same float and
  // print "0.200000003", and "1.0" and 1.0f both print "1".
  std::snprintf(text, sizeof text, "%.9g", f);
  return text;
}

std::string TextWord(const char* text) {
  // A null text becomes "(no text)", which can never equal a quoted default word.
  return text ? "\"" + std::string(text) + "\"" : "(no text)";
}

// Values other than KS_TRUE and KS_FALSE print with their number, so a failure shows what the
// field holds.
std::string BoolWord(KSBOOL value) {
  if (value == KS_TRUE) return "TRUE";
  if (value == KS_FALSE) return "FALSE";
  return "(KSBOOL " + std::to_string(value) + ")";
}

// The words of a default written as VRML text.
std::vector<std::string> WordsOfText(const char* vrml) {
  std::vector<std::string> words;
  // Walks the text once. Spaces, commas and brackets only separate words, so "[ 1 1, 1 -1 ]" and
  // "1 1 1 -1" give the same four words, and "[]" gives none, which matches an empty list field.
  for (const char* p = vrml; *p;) {
    if (std::strchr(" ,[]", *p)) {
      ++p;
    } else if (*p == '"') {
      // A quoted text runs to the next quote and is kept with both quotes, the same form TextWord
      // gives a field's string.
      const char* end = std::strchr(p + 1, '"');
      words.push_back(std::string(p, end + 1));
      p = end + 1;
    } else {
      size_t n = std::strcspn(p, " ,[]");
      std::string word(p, n);
      // TRUE, FALSE and NULL stay as written, the same words BoolWord and AddNode produce.
      if (word == "TRUE" || word == "FALSE" || word == "NULL") {
        words.push_back(word);
      } else {
        char* rest = nullptr;
        // Any other word must read fully as a float. Leftover characters give a "(not a number"
        // word that no field can produce, so a typo in the table fails instead of passing. For
        // example, "-1" reads as -1 and prints "-1".
        float value = std::strtof(word.c_str(), &rest);
        words.push_back(*rest ? "(not a number: " + word + ")" : NumberWord(value));
      }
      p += n;
    }
  }
  return words;
}

template <class Element, class Each>
void AddElements(const KsMField<Element>* list, std::vector<std::string>* words, Each each) {
  // Appends the words of each element in index order. A vector or rotation element adds several
  // words, so element boundaries vanish and only the flat sequence is compared; a count of zero
  // adds nothing, matching "[]".
  for (int i = 0; i < list->GetCount(); ++i) each(list->GetElements()[i], words);
}

void AddVec2(const KsVec2f& v, std::vector<std::string>* w) {
  w->insert(w->end(), {NumberWord(v.x), NumberWord(v.y)});
}
void AddVec3(const KsVec3f& v, std::vector<std::string>* w) {
  w->insert(w->end(), {NumberWord(v.x), NumberWord(v.y), NumberWord(v.z)});
}
// A rotation gives its axis, then its angle, the order the VRML text uses: "0 0 1 0" is axis 0 0 1
// with angle 0.
void AddRotation(const KsRotation& r, std::vector<std::string>* w) {
  AddVec3(r.axis, w);
  w->push_back(NumberWord(r.angle));
}
void AddColor(const KsCol& c, std::vector<std::string>* w) {
  w->insert(w->end(), {NumberWord(c.r), NumberWord(c.g), NumberWord(c.b)});
}
// A node value is compared only as present or absent: any node prints "node", and the table's node
// defaults are only NULL or empty lists.
void AddNode(KsNode* node, std::vector<std::string>* w) { w->push_back(node ? "node" : "NULL"); }

// The words of a field's value, read through the field's own class; a class
// it cannot read gives a word that matches no default.
std::vector<std::string> WordsOfField(KsField* field) {
  // Dispatches on the runtime class name; each static_cast is reached only after the name matched
  // that class.
  std::string cls = field->GetClassName();
  std::vector<std::string> w;
  // Times also go through this lambda, which takes a float, so they are compared at float
  // precision.
  auto number = [](float v, std::vector<std::string>* out) { out->push_back(NumberWord(v)); };
  // Integers print through NumberWord, so a KsSFInt holding -1 gives "-1", the same word
  // WordsOfText makes from the text "-1".
  auto integer = [](int v, std::vector<std::string>* out) {
    out->push_back(NumberWord(static_cast<float>(v)));
  };
  auto text = [](const KsString& s, std::vector<std::string>* out) {
    out->push_back(TextWord(s.GetText()));
  };
  if (cls == "KsSFBool") {
    w.push_back(BoolWord(static_cast<KsSFBool*>(field)->Get()));
  } else if (cls == "KsSFInt") {
    integer(static_cast<KsSFInt*>(field)->Get(), &w);
  } else if (cls == "KsSFFloat") {
    number(static_cast<KsSFFloat*>(field)->Get(), &w);
  } else if (cls == "KsSFTime") {
    number(static_cast<KsSFTime*>(field)->Get(), &w);
  } else if (cls == "KsSFString") {
    w.push_back(TextWord(static_cast<KsSFString*>(field)->Get()));
  } else if (cls == "KsSFNode") {
    AddNode(static_cast<KsSFNode*>(field)->Get(), &w);
  } else if (cls == "KsSFVec2f") {
    AddVec2(static_cast<KsSFVec2f*>(field)->Get(), &w);
  } else if (cls == "KsSFVec3f") {
    AddVec3(static_cast<KsSFVec3f*>(field)->Get(), &w);
  } else if (cls == "KsSFRotation") {
    AddRotation(static_cast<KsSFRotation*>(field)->Get(), &w);
  } else if (cls == "KsSFColor") {
    AddColor(static_cast<KsSFColor*>(field)->Get(), &w);
  } else if (cls == "KsSFImage") {
    const KsImage& image = static_cast<KsSFImage*>(field)->Get();
    // An image gives three integers in this order, width, height and GetUnit, which match a
    // three-number default such as "0 0 0".
    for (int v : {image.GetWidth(), image.GetHeight(), image.GetUnit()}) integer(v, &w);
  } else if (cls == "KsMFInt") {
    AddElements(static_cast<KsMFInt*>(field), &w, integer);
  } else if (cls == "KsMFFloat") {
    AddElements(static_cast<KsMFFloat*>(field), &w, number);
  } else if (cls == "KsMFVec2f") {
    AddElements(static_cast<KsMFVec2f*>(field), &w, AddVec2);
  } else if (cls == "KsMFVec3f") {
    AddElements(static_cast<KsMFVec3f*>(field), &w, AddVec3);
  } else if (cls == "KsMFRotation") {
    AddElements(static_cast<KsMFRotation*>(field), &w, AddRotation);
  } else if (cls == "KsMFColor") {
    AddElements(static_cast<KsMFColor*>(field), &w, AddColor);
  } else if (cls == "KsMFNode") {
    AddElements(static_cast<KsMFNode*>(field), &w, AddNode);
  } else if (cls == "KsMFString") {
    AddElements(static_cast<KsMFString*>(field), &w, text);
  } else {
    // A parenthesised class name never equals a word from WordsOfText, so a field class missing
    // from this chain fails the comparison.
    w.push_back("(" + cls + " not read)");
  }
  return w;
}

// Linear search by name over the node's members. It returns the first match, or null when none
// matches, and resolves the "=name" aliases.
const KsMemberTable* FindMember(const KsNode* node, const char* name) {
  for (int i = 0; i < node->GetMemberCount(); ++i)
    if (std::strcmp(node->GetMember(i)->name, name) == 0) return node->GetMember(i);
  return nullptr;
}

class NodeDefaultsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Resetting before registering makes each test register the node library afresh, instead of on
    // top of an earlier test's state.
    kstest::ResetNodeLibraryState();
    KsRegisterNodeLibrary();
  }
  // Resets again so that a later test does not inherit this test's registrations.
  void TearDown() override { kstest::ResetNodeLibraryState(); }
};

// Checks that the table and the library hold the same keyword set. Each table keyword must be
// unique and known, the two counts must agree, and each library index's keyword must appear in the
// table exactly once.
TEST_F(NodeDefaultsTest, TheTableHoldsEveryNodeKeywordOnce) {
  std::set<std::string> keywords;
  for (const NodeType& type : NodeTypes()) {
    EXPECT_TRUE(keywords.insert(type.keyword).second) << type.keyword;
    // The test takes a negative index to mean the library does not know the keyword.
    EXPECT_GE(KsNodeKeywordIndex(type.keyword), 0) << type.keyword;
  }
  EXPECT_EQ(keywords.size(), static_cast<size_t>(KS_NODE_KEYWORD_COUNT));
  for (int i = 0; i < KS_NODE_KEYWORD_COUNT; ++i) EXPECT_EQ(keywords.count(KsNodeKeyword(i)), 1u);
}

// For each table row, creates the node and checks its class name ("Ks" plus the keyword), its
// eventIns by index, and then each member's name, owner, field class, event flags, and default or
// alias.
TEST_F(NodeDefaultsTest, EveryClassHasItsMembersInOrderWithTheirDefaults) {
  KsPartition factory;
  for (const NodeType& type : NodeTypes()) {
    SCOPED_TRACE(type.keyword);
    KsNode* node = factory.CreateNode(type.keyword);
    ASSERT_NE(node, nullptr);
    // The reference is held while the node is inspected. The constructed/destroyed check after the
    // loop expects the matching Unref to release each node.
    node->Ref();
    EXPECT_EQ(std::string(node->GetClassName()), std::string("Ks") + type.keyword);
    ASSERT_NE(node->GetClassInfo(), nullptr);
    EXPECT_STREQ(node->GetClassInfo()->name, node->GetClassName());
    // ASSERT ends the whole test on a count mismatch, before the loop below indexes the node's
    // eventIns by the expected count.
    ASSERT_EQ(node->GetEventInCount(), static_cast<int>(type.eventIns.size()));
    for (size_t i = 0; i < type.eventIns.size(); ++i)
      EXPECT_STREQ(node->GetEventInName(static_cast<int>(i)), type.eventIns[i]);
    ASSERT_EQ(node->GetMemberCount(), static_cast<int>(type.members.size()));
    for (size_t i = 0; i < type.members.size(); ++i) {
      const Member& want = type.members[i];
      SCOPED_TRACE(want.name);
      const KsMemberTable* m = node->GetMember(static_cast<int>(i));
      ASSERT_NE(m, nullptr);
      EXPECT_STREQ(m->name, want.name);
      EXPECT_EQ(m->owner, node);
      EXPECT_STREQ(m->field->GetClassName(), want.fieldClass);
      // Members of kind 'e' and 's' both accept set_ events, so noEventIn is 0 for both. Only 'e'
      // sends its changes, so noEventOut and the field's no-propagate flag are 0 only for 'e'. For
      // 'f', all three are 1.
      EXPECT_EQ(m->noEventIn, want.kind == 'e' || want.kind == 's' ? 0 : 1);
      EXPECT_EQ(m->noEventOut, want.kind == 'e' ? 0 : 1);
      EXPECT_EQ(m->field->GetNoPropagate(), want.kind == 'e' ? 0 : 1);
      // An alias must point at the same field object as the named member, so a change through
      // either name shows through both; its default is not compared separately.
      if (want.vrml[0] == '=') {
        const KsMemberTable* first = FindMember(node, want.vrml + 1);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(m->field, first->field);
      } else {
        // Both sides are word lists. On failure, gtest prints both lists and the table's text.
        EXPECT_EQ(WordsOfField(m->field), WordsOfText(want.vrml)) << want.vrml;
      }
    }
    node->Unref();
  }
  // This holds only if every Unref in the loop released its node; a node left alive makes the two
  // counts differ.
  EXPECT_EQ(KsNode::GetConstructedCount(), KsNode::GetDestroyedCount());
}

// The bit patterns pin each default to one exact float, without relying on how the table's decimal
// text rounds.
TEST_F(NodeDefaultsTest, SpotLightAnglesAreJustBelowTheirFractionsOfPi) {
  KsPartition factory;
  KsNode* spot = factory.CreateNode("SpotLight");
  spot->Ref();
  // The LookUpMember result is cast to KsSFFloat without a check; the members test confirms these
  // members' class.
  EXPECT_EQ(Bits(static_cast<KsSFFloat*>(spot->LookUpMember("beamWidth"))->Get()), 0x3FC90FD8u);
  EXPECT_EQ(Bits(static_cast<KsSFFloat*>(spot->LookUpMember("cutOffAngle"))->Get()), 0x3F490FD8u);
  spot->Unref();
}

// Each keyword in groups must report addChildren and removeChildren as eventIns 0 and 1, and
// return its children member from GetChildren.
TEST_F(NodeDefaultsTest, GroupClassesTakeTheGroupEventInsAndRecords) {
  KsPartition factory;
  const char* groups[] = {"Group", "Inline", "Transform", "Anchor", "Collision", "Billboard"};
  for (const char* keyword : groups) {
    KsNode* node = factory.CreateNode(keyword);
    node->Ref();
    ASSERT_EQ(node->GetEventInCount(), 2) << keyword;
    EXPECT_STREQ(node->GetEventInName(0), "addChildren");
    EXPECT_STREQ(node->GetEventInName(1), "removeChildren");
    EXPECT_EQ(node->GetChildren(), node->LookUpMember("children"));
    if (std::strcmp(keyword, "Group") != 0) {
      // IsKindOf, as expected here, gives 0 for a class not derived from the named one and a
      // larger number the further the named class sits above it. The group classes other than
      // Group are 2 from KsGroup and 3 from KsNode, while Group itself is 2 from KsNode.
      EXPECT_EQ(KsClassManager::IsKindOf(node->GetClassInfo(), "KsGroup"), 2) << keyword;
    }
    EXPECT_EQ(KsClassManager::IsKindOf(node->GetClassInfo(), "KsNode"),
              std::strcmp(keyword, "Group") == 0 ? 2 : 3);
    node->Unref();
  }
  // LOD holds its nodes in "level", not "children", and is not a KsGroup, so GetChildren must give
  // null.
  KsNode* lod = factory.CreateNode("LOD");
  lod->Ref();
  EXPECT_EQ(lod->GetChildren(), nullptr);
  EXPECT_EQ(KsClassManager::IsKindOf(lod->GetClassInfo(), "KsGroup"), 0);
  lod->Unref();
}

// Classes with their own NewInstance can be duplicated; the others cannot.
TEST_F(NodeDefaultsTest, DuplicableClasses) {
  struct Case {
    const char* keyword;
    // The class name the new instance must report, which can differ from the node's own class: an
    // Inline is expected to give a KsGroup.
    const char* copyClass;  // null: cannot be duplicated
  } cases[] = {
      {"Group", "KsGroup"},
      {"Inline", "KsGroup"},
      {"Transform", "KsTransform"},
      {"Anchor", "KsAnchor"},
      {"Collision", "KsCollision"},
      {"Billboard", "KsBillboard"},
      {"LOD", "KsLOD"},
      {"Switch", "KsSwitch"},
      {"Coordinate", "KsCoordinate"},
      {"Normal", "KsNormal"},
      {"Color", "KsColor"},
      {"TextureCoordinate", "KsTextureCoordinate"},
      {"Shape", "KsShape"},
      {"Appearance", "KsAppearance"},
      {"Material", "KsMaterial"},
      {"ImageTexture", "KsImageTexture"},
      {"DirectionalLight", "KsDirectionalLight"},
      {"Sound", "KsSound"},
      {"AudioClip", "KsAudioClip"},
      {"PixelTexture", nullptr},
      {"MovieTexture", nullptr},
      {"TextureTransform", nullptr},
      {"FontStyle", nullptr},
      {"PointLight", nullptr},
      {"SpotLight", nullptr},
      {"Script", nullptr},
      {"WorldInfo", nullptr},
      {"TouchSensor", "KsTouchSensor"},
      {"TimeSensor", "KsTimeSensor"},
      {"PlaneSensor", "KsPlaneSensor"},
      {"ProximitySensor", nullptr},
      {"VisibilitySensor", nullptr},
      {"CylinderSensor", nullptr},
      {"SphereSensor", nullptr},
      {"ScalarInterpolator", "KsScalarInterpolator"},
      {"PositionInterpolator", "KsPositionInterpolator"},
      {"ColorInterpolator", "KsColorInterpolator"},
      {"OrientationInterpolator", "KsOrientationInterpolator"},
      {"CoordinateInterpolator", "KsCoordinateInterpolator"},
      {"NormalInterpolator", "KsNormalInterpolator"},
      {"Sphere", "KsSphere"},
      {"Box", "KsBox"},
      {"Cylinder", "KsCylinder"},
      {"Cone", "KsCone"},
      {"Viewpoint", "KsViewpoint"},
      {"NavigationInfo", "KsNavigationInfo"},
      {"Fog", "KsFog"},
      {"Background", "KsBackground"},
      {"PointSet", "KsPointSet"},
      {"IndexedLineSet", "KsIndexedLineSet"},
      {"IndexedFaceSet", "KsIndexedFaceSet"},
      {"Text", nullptr},
      {"Extrusion", nullptr},
      {"ElevationGrid", nullptr},
  };
  // Ties the case list to the library's keyword count, so each keyword needs a row here.
  EXPECT_EQ(std::size(cases), static_cast<size_t>(KS_NODE_KEYWORD_COUNT));
  KsPartition factory;
  for (const Case& c : cases) {
    KsNode* node = factory.CreateNode(c.keyword);
    node->Ref();
    // Made after CreateNode, so Take returns only what NewInstance reports.
    kstest::DiagnosticsCapture capture;
    KsNode* copy = node->NewInstance();
    std::string err = capture.Take();
    if (c.copyClass) {
      ASSERT_NE(copy, nullptr) << c.keyword;
      EXPECT_STREQ(copy->GetClassName(), c.copyClass);
      // Takes and drops one reference so the new instance is released before the next case.
      copy->Ref();
      copy->Unref();
    } else {
      EXPECT_EQ(copy, nullptr) << c.keyword;
      // A class that cannot be duplicated must both return null and report this message.
      EXPECT_NE(err.find("KsNode::NewInstance is called."), std::string::npos);
    }
    node->Unref();
  }
}

}  // namespace
