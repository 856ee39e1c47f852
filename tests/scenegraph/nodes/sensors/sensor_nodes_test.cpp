// Sensors: defaults, the time sensor against clock steps and through routes,
// touch and plane sensors picked from a drawn frame, the drag with its
// limits and offsets, and the warnings of the data-only sensors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "graphics/primitives/sorted_list.h"
#include "graphics/state3d/state3d.h"
#include "scenegraph/core/diagnostics_capture.h"
#include "scenegraph/nodes/render_test_util.h"
#include "scenegraph/core/events/drag_sensor.h"
#include "scenegraph/core/events/router.h"
#include "scenegraph/core/events/scene_clock.h"
#include "scenegraph/nodes/bindable/bindable_nodes.h"
#include "scenegraph/nodes/grouping/grouping_nodes.h"
#include "scenegraph/nodes/interpolators/interpolator_nodes.h"
#include "scenegraph/nodes/sensors/sensor_nodes.h"

namespace {
using kstest::Contains;

// Renders a received field as log text. Booleans become TRUE or FALSE, times, floats and vectors
// use four decimals, and any other class is returned as its class name.
std::string Text(KsField* field) {
  char buf[96];
  std::string cls = field->GetClassName();
  if (cls == "KsSFBool") return static_cast<KsSFBool*>(field)->Get() == KS_TRUE ? "TRUE" : "FALSE";
  if (cls == "KsSFTime")
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<KsSFTime*>(field)->Get());
  else if (cls == "KsSFFloat")
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<KsSFFloat*>(field)->Get());
  else if (cls == "KsSFVec3f") {
    const KsVec3f& v = static_cast<KsSFVec3f*>(field)->Get();
    std::snprintf(buf, sizeof buf, "%.4f %.4f %.4f", v.x, v.y, v.z);
  } else
    return cls;
  return buf;
}

// Takes the sensors' events under their own names and logs "name value".
class Receiver : public KsNode {
 public:
  // One event-in is registered for each sensor output name, so a route can use the same name at
  // both ends. RegisterDone follows the last registration.
  Receiver() {
    for (const char* e :
         {"isActive", "cycleTime", "fraction", "touchTime", "trackPoint", "translation", "offset"})
      RegisterEventIn(e);
    RegisterDone();
  }
  const char* GetClassName() const override { return "KsReceiver"; }
  int ExecTraverse(KsMatrix*) override { return 0; }
  // Each routed event is appended as "name value". last keeps the field class per event name, and
  // vec keeps the latest vector value received.
  int ExecSpecialEvent(const char* name, KsField* field, KsNode*) override {
    log.push_back(std::string(name) + " " + Text(field));
    last[name] = field->GetClassName();
    if (std::string(field->GetClassName()) == "KsSFVec3f")
      vec = static_cast<KsSFVec3f*>(field)->Get();
    return 0;
  }
  // Each entry is followed by "; ", so expected strings end with "; " and an empty log gives "".
  std::string Joined() const {
    std::string s;
    for (const std::string& e : log) s += e + "; ";
    return s;
  }
  std::vector<std::string> log;
  std::map<std::string, std::string> last;
  KsVec3f vec;
};

class SensorTest : public kstest::RenderTest {
 protected:
  // The clock and the active drag sensor are process-wide, so both are cleared on entry and exit.
  // TearDown also requires that no test leaves a drag active.
  void SetUp() override {
    RenderTest::SetUp();
    KsClock::Reset();
    KsDragSensor::SetActive(nullptr);
  }
  void TearDown() override {
    RenderTest::TearDown();
    EXPECT_EQ(KsDragSensor::GetActive(), nullptr);
    KsClock::Reset();
    KsDragSensor::SetActive(nullptr);
  }
  // The receiver is appended as a root of the scene, and each named event is routed from node to
  // receiver under the same name on both sides.
  Receiver* Listen(KsNode* node, std::vector<const char*> events) {
    Receiver* r = new Receiver;
    scene->AppendNode(r);
    for (const char* e : events) scene->GetRouter()->AddRoute(node, e, r, e);
    return r;
  }
  template <class T>
  T* Label(const char* name) {
    // dynamic_cast yields null for a missing label or a node of another class. The EXPECT reports
    // it, and the null still goes back to the caller.
    T* node = dynamic_cast<T*>(scene->LookUpLabel(name));
    EXPECT_NE(node, nullptr) << name;
    return node;
  }
  // One frame as the viewer draws it, seen from the scene's (0, 0, 10)
  // along -z: the graphics library has z negated.
  void Frame() {
    PwPose eye = {0.0f, 0.0f, -10.0f, 0, 0, 0};
    PwSetEye(&eye);
    // The pick buffer is cleared before the traversal so picks reflect only this frame.
    PwPickClear();
    kstest::DiagnosticsCapture capture;
    EXPECT_EQ(scene->TraverseFromRoot(), 0);
    // Sorted drawing is flushed, and the frame must report nothing.
    PwFlushSorted();
    EXPECT_EQ(capture.Take(), "");
  }
};

// ---- defaults ---------------------------------------------------------------

TEST_F(SensorTest, MembersInOrderWithTheirDefaultsAndClassKinds) {
  // Each row holds a keyword, its class, member names in declared order, the pointing and drag
  // flags, and whether Duplicate yields a copy.
  struct Row {
    const char* keyword;
    const char* cls;
    const char* members;
    KSBOOL pointing, drag;
    bool duplicates;
  };
  const Row rows[] = {
      {"TouchSensor", "KsTouchSensor", "enabled", KS_TRUE, KS_FALSE, true},
      {"TimeSensor", "KsTimeSensor", "cycleInterval enabled loop startTime stopTime", KS_FALSE,
       KS_FALSE, true},
      {"PlaneSensor", "KsPlaneSensor", "autoOffset enabled maxPosition minPosition offset", KS_TRUE,
       KS_TRUE, true},
      {"ProximitySensor", "KsProximitySensor", "center size enabled", KS_FALSE, KS_FALSE, false},
      {"VisibilitySensor", "KsVisibilitySensor", "center enabled size", KS_FALSE, KS_FALSE, false},
      {"CylinderSensor", "KsCylinderSensor",
       "autoOffset diskAngle enabled maxAngle minAngle offset", KS_FALSE, KS_FALSE, false},
      {"SphereSensor", "KsSphereSensor", "autoOffset enabled offset", KS_FALSE, KS_FALSE, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.keyword);
    EXPECT_EQ(Read(std::string(row.keyword) + " { }"), "");
    ASSERT_EQ(scene->GetNodeCount(), 1);
    KsNode* node = scene->GetNode(0);
    EXPECT_STREQ(node->GetClassName(), row.cls);
    std::string names;
    // Names are joined with single spaces to compare against the members string.
    for (int i = 0; i < node->GetMemberCount(); ++i)
      names += std::string(i ? " " : "") + node->GetMember(i)->name;
    EXPECT_EQ(names, row.members);
    // noEventIn 0 on every member means each member can also be set by an event.
    for (int i = 0; i < node->GetMemberCount(); ++i) EXPECT_EQ(node->GetMember(i)->noEventIn, 0);
    EXPECT_EQ(node->IsPointingSensor(), row.pointing);
    EXPECT_EQ(node->IsDragSensor(), row.drag);
    kstest::DiagnosticsCapture capture;
    // Duplicate runs under a capture because classes that refuse it report through diagnostics,
    // naming the class as Owner.
    KsNode* copy = node->Duplicate();
    std::string err = capture.Take();
    EXPECT_EQ(copy != nullptr, row.duplicates);
    if (copy) {
      EXPECT_STREQ(copy->GetClassName(), row.cls);
    } else {
      EXPECT_TRUE(Contains(err, "  Owner = " + std::string(row.cls))) << err;
    }
    // Ref and Unref are called on the copy whether or not Duplicate returned null.
    KsNode::Ref(copy);
    KsNode::Unref(copy);
  }
  // The class records hang under their parents.
  EXPECT_STREQ(KsPlaneSensor::ClassRecord()->parent->name, "KsDragSensor");
  EXPECT_STREQ(KsTimeSensor::ClassRecord()->parent->name, "KsNode");

  Read("TimeSensor { } PlaneSensor { } CylinderSensor { } SphereSensor { }");
  auto* t = static_cast<KsTimeSensor*>(scene->GetNode(0));
  EXPECT_EQ(t->cycleInterval.Get(), 1.0f);
  EXPECT_EQ(t->enabled.Get(), KS_TRUE);
  EXPECT_EQ(t->loop.Get(), KS_FALSE);
  EXPECT_EQ(t->startTime.Get(), 0.0f);
  EXPECT_EQ(t->stopTime.Get(), 0.0f);
  // -1 marks a sensor that has not ticked yet.
  EXPECT_EQ(t->GetPreviousTick(), -1.0f);
  auto* p = static_cast<KsPlaneSensor*>(scene->GetNode(1));
  EXPECT_EQ(p->autoOffset.Get(), KS_TRUE);
  // By default maxPosition (-1, -1) lies below minPosition (0, 0), and a later test shows this
  // pair does no clamping.
  EXPECT_EQ(p->maxPosition.Get().x, -1.0f);
  EXPECT_EQ(p->maxPosition.Get().y, -1.0f);
  EXPECT_EQ(p->minPosition.Get().x, 0.0f);
  EXPECT_EQ(p->offset.Get().z, 0.0f);
  auto* c = static_cast<KsCylinderSensor*>(scene->GetNode(2));
  EXPECT_EQ(c->diskAngle.Get(), 0.262f);
  EXPECT_EQ(c->maxAngle.Get(), -1.0f);
  auto* s = static_cast<KsSphereSensor*>(scene->GetNode(3));
  EXPECT_EQ(s->offset.Get().axis.x, 1.0f);
  EXPECT_EQ(s->offset.Get().angle, 0.0f);
}

// ---- time sensor --------------------------------------------------------------

struct TickCase {
  // Each case holds a label, the TimeSensor body, tick times in order, and the expected joined
  // log.
  const char* name;
  const char* body;
  std::vector<float> ticks;
  const char* expected;
};

TEST_F(SensorTest, TimeSensorTicksAgainstItsMembers) {
  // In the first case startTime is 0 and cycleInterval 2, so fraction is now / 2: 0.1 gives 0.05
  // and 1.9 gives 0.95. At 2.1 a new cycle is reported with cycleTime 2.1 and fraction 1.05 - 1 =
  // 0.05. The startTime 1 case activates at 1.0 and is silent from 2.0, sending neither fraction 1
  // nor isActive FALSE. The start-after-stop case measures from 0.5, so 3.75 is 3.25 cycles and
  // gives 0.25.
  const TickCase cases[] = {
      {"loop, first tick and the start of the next cycle",
       "loop TRUE cycleInterval 2",
       {0.1f, 0.2f, 1.9f, 2.1f},
       "isActive TRUE; cycleTime 0.1000; fraction 0.0500; fraction 0.1000; fraction 0.9500; "
       "cycleTime 2.1000; fraction 0.0500; "},
      {"one cycle from startTime, silent from its end",
       "startTime 1 cycleInterval 1",
       {0.5f, 1.0f, 1.5f, 2.0f, 2.5f},
       "isActive TRUE; cycleTime 1.0000; fraction 0.0000; fraction 0.5000; "},
      {"disabled", "enabled FALSE loop TRUE", {0.1f, 0.2f}, ""},
      {"cycleInterval 0", "cycleInterval 0 loop TRUE", {0.1f, 0.2f}, ""},
      {"negative cycleInterval", "cycleInterval -1 loop TRUE", {0.1f, 0.2f}, ""},
      {"loop ends at stopTime without isActive FALSE",
       "loop TRUE startTime 0 stopTime 0.3",
       {0.1f, 0.2f, 0.3f, 0.4f},
       "isActive TRUE; cycleTime 0.1000; fraction 0.1000; fraction 0.2000; "},
      {"start after stop loops on",
       "loop TRUE startTime 0.5 stopTime 0.2",
       {0.4f, 0.5f, 3.75f},
       "isActive TRUE; cycleTime 0.5000; fraction 0.0000; cycleTime 3.7500; fraction 0.2500; "},
      {"a repeated time pauses and reactivates",
       "loop TRUE cycleInterval 10",
       {0.1f, 0.1f, 0.2f},
       "isActive TRUE; cycleTime 0.1000; fraction 0.0100; isActive TRUE; cycleTime 0.2000; "
       "fraction 0.0200; "},
      {"not before startTime", "startTime 5 loop TRUE", {0.1f, 4.5f}, ""},
      {"a cycle too short to measure",
       "loop TRUE cycleInterval 1e-45",
       {0.5f},
       "isActive TRUE; cycleTime 0.5000; fraction 0.0000; "},
  };
  for (const TickCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Read(std::string("DEF T TimeSensor { ") + c.body + " }"), "");
    auto* t = Label<KsTimeSensor>("T");
    Receiver* r = Listen(t, {"isActive", "cycleTime", "fraction"});
    // Ticks are driven straight through Tick, each returning 0, with no clock or traversal
    // involved.
    for (float now : c.ticks) EXPECT_EQ(t->Tick(now), 0);
    EXPECT_EQ(r->Joined(), c.expected);
    const std::map<std::string, std::string> types = {
        {"isActive", "KsSFBool"}, {"cycleTime", "KsSFTime"}, {"fraction", "KsSFFloat"}};
    // Every event received carries its expected field class; at() throws on an event name outside
    // the table.
    for (const auto& e : r->last) EXPECT_EQ(e.second, types.at(e.first));
  }
}

TEST_F(SensorTest, ClockStepsDriveTimeSensorsThroughRoutesIntoATransform) {
  // T loops and drives interpolator I, whose value moves X. Inner is a one-shot sensor under X
  // that only the scene walk can reach.
  ASSERT_EQ(Read("DEF T TimeSensor { cycleInterval 2 loop TRUE }"
                 "DEF I PositionInterpolator { key [ 0 1 ] keyValue [ 0 0 0, 10 0 0 ] }"
                 "DEF X Transform { children DEF Inner TimeSensor { startTime 1 } }"
                 "ROUTE T.fraction_changed TO I.set_fraction "
                 "ROUTE I.value_changed TO X.set_translation"),
            "");
  auto* x = Label<KsTransform>("X");
  auto* inner = Label<KsTimeSensor>("Inner");
  Receiver* r = Listen(inner, {"isActive", "fraction"});
  Receiver* cycles = Listen(Label<KsTimeSensor>("T"), {"cycleTime"});
  // The viewer's frame: advance by 0.1, then one time pass.
  float lastX = -1.0f;
  int frames = 0;
  // The 100-frame cap keeps a clock that stops advancing from looping forever.
  while (KsClock::GetTime() < 2.05f && frames < 100) {
    EXPECT_EQ(scene->SetTime(), 0);
    const float now = KsClock::GetTime();
    // The fraction of a 2-second cycle is scaled by 10: at 1.5 x is 7.5, and at 2.0 it wraps to 0.
    const float expectedX = 10.0f * (now / 2.0f - std::floor(now / 2.0f));
    EXPECT_NEAR(x->translation.Get().x, expectedX, 1e-4f) << now;
    // x must change on every frame.
    EXPECT_NE(x->translation.Get().x, lastX);
    lastX = x->translation.Get().x;
    KsClock::Advance(0.1f);
    ++frames;
  }
  EXPECT_EQ(frames, 20);
  // The sensor inside the transform: one cycle from 1 on, found by the walk.
  ASSERT_GE(r->log.size(), 2u);
  EXPECT_EQ(r->log[0], "isActive TRUE");
  EXPECT_EQ(r->log.size(), 11u);  // isActive and ten fractions (1.0 .. 1.9)
  // The second cycle begins at the frame whose time first reaches 2.
  ASSERT_EQ(cycles->log.size(), 2u);
  EXPECT_EQ(cycles->log[0], "cycleTime 0.1000");
  EXPECT_EQ(cycles->log[1], "cycleTime 2.0000");
}

TEST_F(SensorTest, ASensorUsedTwiceTicksOncePerPass) {
  // T is reached through both Groups, yet three passes must give one activation and three
  // fractions, not doubled events.
  ASSERT_EQ(Read("Group { children DEF T TimeSensor { loop TRUE cycleInterval 10 } }"
                 "Group { children USE T }"),
            "");
  Receiver* r = Listen(Label<KsTimeSensor>("T"), {"isActive", "cycleTime", "fraction"});
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(scene->SetTime(), 0);
    KsClock::Advance(0.1f);
  }
  EXPECT_EQ(r->Joined(),
            "isActive TRUE; cycleTime 0.1000; fraction 0.0100; fraction 0.0200; "
            "fraction 0.0300; ");
}

// ---- touch sensor -------------------------------------------------------------

TEST_F(SensorTest, TouchSendsTouchTimeAlongRoutesFromAPickedFrame) {
  // A red box and a TouchSensor share one group, and touchTime is routed into T's startTime.
  ASSERT_EQ(Read("Group { children [ Shape { appearance Appearance { material Material {"
                 " diffuseColor 1 0 0 } } geometry Box { } } DEF S TouchSensor { } ] }"
                 "DEF T TimeSensor { startTime 100 }"
                 "ROUTE S.touchTime TO T.set_startTime"),
            "");
  auto* t = Label<KsTimeSensor>("T");
  Receiver* r = Listen(Label<KsTouchSensor>("S"), {"touchTime"});
  // With lighting off the Material's red is drawn as pure 255 red, so more than 100 such pixels
  // shows the box was drawn.
  PwSetLighting(0);
  Frame();
  PwColor red{};
  red.red = 255;
  EXPECT_GT(surface.Count(red), 100);
  // The frame registered exactly one sensor, and a pick at (80, 60) must find S.
  ASSERT_EQ(KsSensorTable::GetCount(), 1);
  ASSERT_NE(scene->PickSensor(80, 60), nullptr);
  EXPECT_EQ(scene->PickSensor(80, 60)->GetSensor(), scene->LookUpLabel("S"));

  // The clock is set first because the next touch passes a negative time.
  KsClock::SetTime(3.5f);
  scene->Touch(80, 60, 0, -1.0f);  // below 0: the scene time
  EXPECT_EQ(t->startTime.Get(), 3.5f);
  scene->Touch(80, 60, 1, 7.0f);  // a release sends nothing
  scene->Touch(80, 60, 0, 9.0f);
  EXPECT_EQ(t->startTime.Get(), 9.0f);
  EXPECT_EQ(r->Joined(), "touchTime 3.5000; touchTime 9.0000; ");
  // The event is not a member: nothing of the sensor was set or added.
  {
    // The lookup runs under a capture because a missing member is reported.
    kstest::DiagnosticsCapture quiet;
    EXPECT_EQ(Label<KsTouchSensor>("S")->LookUpMember("touchTime"), nullptr);
  }
  // Only enabled is a member.
  EXPECT_EQ(Label<KsTouchSensor>("S")->GetMemberCount(), 1);

  // Outside the box nothing is picked, in this frame or the next.
  Frame();
  // The corner at (2, 2) misses the box, so startTime stays 9.
  scene->Touch(2, 2, 0, 11.0f);
  EXPECT_EQ(t->startTime.Get(), 9.0f);
}

// ---- plane sensor --------------------------------------------------------------

class PlaneSensorTest : public SensorTest {
 protected:
  // A box with a plane sensor under a transform, seen by a viewpoint at
  // (0, 0, 10); translation is routed into a second transform.
  void Build(const std::string& sensorBody, const std::string& placement = "") {
    // The placement text becomes fields of the Place transform, so tests can move or turn the
    // plane. The route makes X follow the sensor's translation.
    ASSERT_EQ(Read("Viewpoint { } DEF Place Transform { " + placement +
                   " children [ DEF P PlaneSensor { " + sensorBody +
                   " } Shape { geometry Box { } } ] }"
                   "DEF X Transform { } ROUTE P.translation_changed TO X.set_translation"),
              "");
    sensor = Label<KsPlaneSensor>("P");
    moved = Label<KsTransform>("X");
    r = Listen(sensor, {"isActive", "trackPoint", "translation", "offset"});
    // A frame is drawn so the sensor can be picked, and then the projection's magnifications are
    // read.
    Frame();
    PwProjection proj;
    KsInitProjection(&proj);
    magx = proj.magx;
    magy = proj.magy;
  }
  // World x on the plane at distance d from the eye under window column 80 + dx.
  float XAt(int dx, float d) const { return d * static_cast<float>(dx) / magx; }

  // Set by Build and used by each test.
  KsPlaneSensor* sensor = nullptr;
  KsTransform* moved = nullptr;
  Receiver* r = nullptr;
  float magx = 1.0f;
  float magy = 1.0f;
};

TEST_F(PlaneSensorTest, DragReportsTranslationClampedAndTrackPointFree) {
  // The limits clamp x and y into 0 to 1.
  Build("minPosition 0 0 maxPosition 1 1");
  // A press at (80, 60) makes the sensor active and sends only isActive TRUE.
  scene->Drag(80, 60, 0, 0.0f);
  EXPECT_EQ(KsDragSensor::GetActive(), sensor);
  EXPECT_EQ(r->Joined(), "isActive TRUE; ");
  r->log.clear();

  const int small = 4;  // stays inside the limits
  // The small move must stay inside the limits for the unclamped check below to mean anything.
  ASSERT_LT(XAt(small, 10.0f), 1.0f);
  scene->Drag(80 + small, 60, 0, 0.0f);
  ASSERT_EQ(r->log.size(), 2u);
  // Each drag step sends trackPoint first, then translation.
  EXPECT_EQ(r->log[0].rfind("trackPoint", 0), 0u);
  EXPECT_NEAR(moved->translation.Get().x, XAt(small, 10.0f), 1e-4f);
  EXPECT_NEAR(moved->translation.Get().y, 0.0f, 1e-4f);
  EXPECT_EQ(sensor->offset.Get().x, 0.0f);  // offset moves only at the end

  // Far right and up: x and y clamped to 1; trackPoint keeps the raw value.
  const int far = 60;
  ASSERT_GT(XAt(far, 10.0f), 1.0f);
  r->log.clear();
  // Row 60 - far is above the centre, and it comes out as positive y.
  scene->Drag(80 + far, 60 - far, 0, 0.0f);
  ASSERT_EQ(r->log.size(), 2u);
  char raw[96];
  // trackPoint stays unclamped: 10 * far / magx and 10 * far / magy, with z 0 on the plane.
  std::snprintf(raw, sizeof raw, "trackPoint %.4f %.4f 0.0000", XAt(far, 10.0f),
                10.0f * far / magy);
  EXPECT_EQ(r->log[0], raw);
  EXPECT_EQ(r->log[1], "translation 1.0000 1.0000 0.0000");
  EXPECT_EQ(moved->translation.Get().x, 1.0f);
  EXPECT_EQ(moved->translation.Get().y, 1.0f);
  EXPECT_EQ(moved->translation.Get().z, 0.0f);
  // GetLastTranslation keeps the clamped value.
  EXPECT_EQ(sensor->GetLastTranslation().x, 1.0f);

  // Release: isActive FALSE, no active sensor, offset takes the translation.
  r->log.clear();
  // Button state 1 releases the drag.
  scene->Drag(80 + far, 60 - far, 1, 0.0f);
  EXPECT_EQ(KsDragSensor::GetActive(), nullptr);
  EXPECT_EQ(r->Joined(), "isActive FALSE; offset 1.0000 1.0000 0.0000; ");
  // The next drag starts where the last one ended: moving left by small.
  Frame();
  scene->Drag(80, 60, 0, 0.0f);
  scene->Drag(80 - small, 60, 0, 0.0f);
  // The new drag adds its delta to the offset 1, so moving left by small gives 1 - XAt(small, 10).
  EXPECT_NEAR(moved->translation.Get().x, 1.0f - XAt(small, 10.0f), 1e-4f);
  EXPECT_NEAR(moved->translation.Get().y, 1.0f, 1e-4f);
  scene->Drag(80 - small, 60, 1, 0.0f);
}

TEST_F(PlaneSensorTest, DefaultLimitsDoNotClampAndAutoOffsetFalseRestartsFromOffset) {
  // With autoOffset FALSE the offset stays 0.5 after every release.
  Build("autoOffset FALSE offset 0.5 0 0");
  // Two rounds must give the same result, showing each drag restarts from the fixed offset.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Frame();
    r->log.clear();
    scene->Drag(80, 60, 0, 0.0f);
    // The move is 70 columns right and 55 rows up from the centre.
    scene->Drag(150, 5, 0, 0.0f);
    // The log holds isActive TRUE, trackPoint and translation.
    ASSERT_EQ(r->log.size(), 3u);
    // With (-1, -1) above (0, 0) nothing is clamped.
    EXPECT_EQ(r->log[1].substr(std::string("trackPoint").size()),
              r->log[2].substr(std::string("translation").size()));
    EXPECT_NEAR(moved->translation.Get().x, 0.5f + XAt(70, 10.0f), 1e-4f);
    EXPECT_NEAR(moved->translation.Get().y, 10.0f * 55 / magy, 1e-4f);
    scene->Drag(150, 5, 1, 0.0f);
    EXPECT_EQ(sensor->offset.Get().x, 0.5f);  // never moved
    // The release sends isActive FALSE and no offset event.
    EXPECT_EQ(r->log.back(), "isActive FALSE");
  }
}

TEST_F(PlaneSensorTest, ThePlaneFollowsTheTransformTheSensorWasPickedUnder) {
  // The plane lies at z = 5 in the world: half the distance to the eye.
  Build("", "translation 0 0 5");
  scene->Drag(80, 60, 0, 0.0f);
  scene->Drag(100, 60, 0, 0.0f);
  // vec holds the last vector received, the translation, which is in the sensor's local
  // coordinates.
  EXPECT_NEAR(r->vec.x, XAt(20, 5.0f), 1e-4f);
  EXPECT_NEAR(r->vec.z, 0.0f, 1e-4f);  // local coordinates
  KsVec3f hit;
  // 0 means a hit, and the centre ray meets the plane at its local origin.
  EXPECT_EQ(sensor->IntersectPlane(&hit, 80, 60), 0);
  EXPECT_NEAR(hit.x, 0.0f, 1e-5f);
  EXPECT_NEAR(hit.z, 0.0f, 1e-5f);
  scene->Drag(100, 60, 1, 0.0f);
}

TEST_F(PlaneSensorTest, FailedIntersectionsSendNothing) {
  // Turned edge-on to the view: every pointer ray runs along the plane.
  Build("", "rotation 1 0 0 1.5707963");
  scene->Drag(80, 60, 0, 0.0f);
  ASSERT_EQ(KsDragSensor::GetActive(), sensor);
  r->log.clear();
  // The press still activated the sensor, but this move must send no event.
  scene->Drag(90, 60, 0, 0.0f);
  KsVec3f hit(7, 7, 7);
  // A failed intersection returns 1 and leaves the output point untouched.
  EXPECT_EQ(sensor->IntersectPlane(&hit, 80, 60), 1);
  EXPECT_EQ(hit.x, 7.0f);
  EXPECT_TRUE(r->log.empty());
  scene->Drag(90, 60, 1, 0.0f);

  // Under a transform that cannot be undone the hit has no local point.
  KsMatrix collapsed;
  // A zero scale makes the matrix singular.
  collapsed.Scale(0.0f, 0.0f, 0.0f);
  r->log.clear();
  // BeginDrag and Drag are called directly with this matrix, without picking. Only the isActive
  // pair and the closing offset 0 may be sent, with no trackPoint or translation.
  sensor->BeginDrag(&collapsed, 80, 60);
  sensor->Drag(90, 60, 0);
  EXPECT_EQ(sensor->IntersectPlane(&hit, 90, 60), 1);
  sensor->EndDrag();
  EXPECT_EQ(r->Joined(), "isActive TRUE; isActive FALSE; offset 0.0000 0.0000 0.0000; ");

  // No bound viewpoint.
  KsMatrix identity;
  // With no viewpoint bound, intersection fails the same way.
  KsResetBindings();
  r->log.clear();
  sensor->BeginDrag(&identity, 80, 60);
  sensor->Drag(90, 60, 0);
  EXPECT_EQ(sensor->IntersectPlane(&hit, 90, 60), 1);
  sensor->EndDrag();
  EXPECT_EQ(r->Joined(), "isActive TRUE; isActive FALSE; offset 0.0000 0.0000 0.0000; ");
}

TEST_F(PlaneSensorTest, TouchIgnoresDragSensorsAndAFreedSensorEndsTheDrag) {
  Build("");
  // A touch at the centre sends nothing to a plane sensor.
  scene->Touch(80, 60, 0, 1.0f);
  EXPECT_TRUE(r->log.empty());
  scene->Drag(80, 60, 0, 0.0f);
  ASSERT_EQ(KsDragSensor::GetActive(), sensor);
  // A later pick while dragging moves the active sensor, not a new one.
  scene->Drag(2, 2, 0, 0.0f);
  EXPECT_EQ(KsDragSensor::GetActive(), sensor);
  // Deleting the scene must end the drag and clear the active sensor.
  delete scene;
  scene = nullptr;
  EXPECT_EQ(KsDragSensor::GetActive(), nullptr);
}

// ---- warnings and events -------------------------------------------------------

TEST_F(SensorTest, DataOnlySensorsWarnAsTheBaseClassAndActiveOnesAreQuiet) {
  Read("TouchSensor { } TimeSensor { } PlaneSensor { }");
  // The three active sensors draw without warnings.
  EXPECT_EQ(Draw(), "");
  Read(
      "ProximitySensor { } VisibilitySensor { } CylinderSensor { } SphereSensor { }"
      " ProximitySensor { } SphereSensor { }");
  // Six data-only nodes yield only five warnings; the sixth, a SphereSensor, stays silent.
  std::string err = Draw();
  EXPECT_EQ(err,
            "Warning!!  KsNode::ExecTraverse is called.\n   Owner = KsProximitySensor\n"
            "Warning!!  KsNode::ExecTraverse is called.\n   Owner = KsVisibilitySensor\n"
            "Warning!!  KsNode::ExecTraverse is called.\n   Owner = KsCylinderSensor\n"
            "Warning!!  KsNode::ExecTraverse is called.\n   Owner = KsSphereSensor\n"
            "Warning!!  KsNode::ExecTraverse is called.\n   Owner = KsProximitySensor\n");
  EXPECT_EQ(Draw(), "");  // five per process
  EXPECT_TRUE(kstest::Recorded().empty());
}

TEST_F(SensorTest, EventsReachMembersAndUnknownNamesGetTheBaseReport) {
  ASSERT_EQ(Read("DEF T TimeSensor { } DEF P PlaneSensor { } DEF S SphereSensor { }"), "");
  auto* t = Label<KsTimeSensor>("T");
  KsSFTime value;
  value.Set(4.0f);
  // A set_ event reaches the startTime member and returns 0.
  EXPECT_EQ(t->AcceptEvent("set_startTime", &value, nullptr), 0);
  EXPECT_EQ(t->startTime.Get(), 4.0f);
  KsSFBool on;
  on.Set(KS_TRUE);
  // The sphere sensor accepts an autoOffset_changed event and returns 0.
  EXPECT_EQ(Label<KsSphereSensor>("S")->AcceptEvent("autoOffset_changed", &on, nullptr), 0);
  kstest::DiagnosticsCapture capture;
  // An unknown event returns 1 and reports the tag, the field class and the accepting class.
  EXPECT_EQ(t->AcceptEvent("set_fraction", &value, nullptr), 1);
  // The plane sensor's translation output is not accepted as an incoming event.
  EXPECT_EQ(Label<KsPlaneSensor>("P")->AcceptEvent("translation", &value, nullptr), 1);
  std::string err = capture.Take();
  EXPECT_TRUE(
      Contains(err,
               "KsNode::AcceptEvent()\nNode has no event.\n  Tag received   : set_fraction\n"
               "  Field Received : KsSFTime\n  Accepter       : KsTimeSensor\n"))
      << err;
  EXPECT_TRUE(Contains(err, "  Accepter       : KsPlaneSensor\n")) << err;
}

}  // namespace
