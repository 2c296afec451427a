/*
 * Plays ticks of the animation on a form held in memory and compares the step, the stored
 * reference, the drawn pose and the labels with what the solver gives for the same state. The
 * state and the form carry over from tick to tick, so what a test expects depends on how many
 * ticks it has run. Most of the expectations rest on one rule: the tick that reaches step 1 draws
 * with the reference held so far and only then stores its own solution as the new one. Further
 * tests take the pose computation alone, the slider block for several sets of lengths, and many
 * ticks at once against single ones.
 */
#include "mechanism/animation_tick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "mechanism/constants.h"
#include "mechanism/text_tick_io.h"
#include "mechanism/value_text.h"

namespace trimbol {
namespace {

// The window as a tick sees it: a text per parameter in, a text per value out, with the order
// of access.
// The window's fields at their start values as a tick sees them, noting the order in which
// the tick reads and writes them.
class FakeForm final : public TickIo {
 public:
  // Goes past the two lists, so setting up a test or reading its result is not counted as an
  // access by the tick.
  void Set(ParameterField field, std::string text) { texts_.SetField(field, std::move(text)); }
  const std::string& Label(ValueLabel label) const { return texts_.Label(label); }

  std::string_view FieldText(ParameterField field) const override {
    reads.push_back(field);
    return texts_.FieldText(field);
  }
  void SetLabelText(ValueLabel label, std::string_view text) override {
    writes.push_back(label);
    texts_.SetLabelText(label, text);
  }

  // Mutable because reading a field is const in the interface and still has to be noted. Neither
  // list is ever cleared, so after several ticks they hold the accesses of all of them.
  mutable std::vector<ParameterField> reads;
  std::vector<ValueLabel> writes;

 private:
  TextTickIo texts_;
};

// Each test gets a fixture of its own, and so begins at step 0 with a zero reference and the
// form's start texts.
class AnimationTickTest : public testing::Test {
 protected:
  DrawnPose Tick() { return AnimationTick(state_, form_, "."); }

  MechanismState state_;
  FakeForm form_;
};

// Turns v counter-clockwise by theta [rad].
Vec2 Rot(double theta, Vec2 v) {
  return Rotation::By(theta)(v);
}

void ExpectNear(Vec2 actual, Vec2 expected, double tol = 1e-12) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
}

TEST_F(AnimationTickTest, FirstTickDrawsFromTheZeroReferenceThenCaptures) {
  ASSERT_EQ(state_.StepCounter, 0);
  ASSERT_EQ(state_.Reference.A0, Vec2{});
  ASSERT_EQ(state_.Reference.B0, Vec2{});
  ASSERT_EQ(state_.Reference.C0, Vec2{});
  ASSERT_EQ(state_.Reference.Ksi0, 0.0);

  const DrawnPose pose = Tick();
  EXPECT_EQ(state_.StepCounter, 1);
  EXPECT_EQ(form_.Label(ValueLabel::Fi), "0.0174532925");

  // The tick has read the fields into the state, so solving step 1 again gives the very numbers it
  // used.
  const StepResult r = SolveStep(state_, 1, kPsiStar);
  const Vec2 p1{kDesignA1, kDesignB1};
  EXPECT_EQ(pose.A, Vec2{});  // the crank is a point at O
  // With B0 at the origin and Ksi0 zero, the point drawn is the origin turned about p1 by the
  // whole of Ksi.
  ExpectNear(pose.B, p1 + Rot(r.Ksi, Vec2{} - p1));
  // C is turned in the same way, and its distance from p1 is scaled by Lt / L4.
  ExpectNear(pose.C, p1 + (r.Lt / kDesignL4) * Rot(r.Ksi, Vec2{} - p1));

  // Compared exactly, since the reference is the solver's result stored as it is.
  EXPECT_EQ(state_.Reference.A0, r.A);
  EXPECT_EQ(state_.Reference.B0, r.B);
  EXPECT_EQ(state_.Reference.C0, r.C);
  EXPECT_EQ(state_.Reference.Ksi0, r.Ksi);

  // What each label shows, stated here again: a value the table gains fails by its name until
  // its line is added.
  const std::pair<ValueLabel, double> shown[] = {{ValueLabel::Fi, r.Fi},
                                                 {ValueLabel::Psi, r.Psi},
                                                 {ValueLabel::Ksi, r.Ksi},
                                                 {ValueLabel::Tetta, r.Tetta},
                                                 {ValueLabel::Lt, r.Lt}};
  for (const ValueInfo& value : kValues) {
    const auto* found = std::find_if(std::begin(shown), std::end(shown),
                                     [&](const auto& s) { return s.first == value.label; });
    if (found == std::end(shown)) {
      ADD_FAILURE() << value.name << ": no expected text for its label here";
      // Needed because found is the end of the table here and must not be read.
      continue;
    }
    EXPECT_EQ(form_.Label(value.label), std::string(FormatValue(found->second, "."))) << value.name;
  }
}

TEST_F(AnimationTickTest, ReadsFieldsAndWritesLabelsInTheirOrder) {
  Tick();
  // One tick reads each field once; a second read of a field would lengthen the list and fail.
  EXPECT_EQ(form_.reads,
            std::vector<ParameterField>(std::begin(kParameterFields), std::end(kParameterFields)));
  EXPECT_EQ(form_.writes,
            std::vector<ValueLabel>(std::begin(kValueLabels), std::end(kValueLabels)));
}

TEST_F(AnimationTickTest, SecondTickDrawsTheCrankAtThreeDegrees) {
  Tick();
  const DrawnPose pose = Tick();
  EXPECT_EQ(state_.StepCounter, 2);
  // The reference was captured at step 1, with the crank at 1 degree, and step 2 turns it by its
  // own Fi of 2 degrees: 1 + 2 = 3.
  EXPECT_NEAR(std::atan2(pose.A.y, pose.A.x), 3 * kCrankPi / kDegreesPerHalfTurn, 1e-12);
  EXPECT_NEAR(std::hypot(pose.A.x, pose.A.y), kDesignL1, 1e-12);
}

TEST_F(AnimationTickTest, WrapsFrom360ToOneAndCapturesAgain) {
  // Stops at step 359, so the tick below is the last of the revolution and the one after it wraps.
  for (int i = 0; i < kStepsPerRevolution - 1; ++i) Tick();
  const ReferencePose firstCapture = state_.Reference;
  Tick();
  EXPECT_EQ(state_.StepCounter, 360);
  EXPECT_EQ(form_.Label(ValueLabel::Fi), "6.2831853");

  form_.Set(ParameterField::L1, "2");  // without a reset: the wrap alone must capture
  Tick();
  EXPECT_EQ(state_.StepCounter, 1);
  EXPECT_EQ(form_.Label(ValueLabel::Fi), "0.0174532925");
  const StepResult r = SolveStep(state_, 1, kPsiStar);
  EXPECT_EQ(state_.Reference.A0, r.A);
  // Shows that a new capture took place: the crank is now 2 long, so its end at step 1 lies
  // elsewhere.
  EXPECT_NE(state_.Reference.A0, firstCapture.A0);
}

TEST_F(AnimationTickTest, ResetStartsAtStepOneButDrawsWithThePreviousReference) {
  for (int i = 0; i < 10; ++i) Tick();
  // A copy, because the tick after the reset overwrites the reference that the expected pose
  // needs.
  const MechanismState before = state_;

  form_.Set(ParameterField::L2, "5");
  state_.ResetStep();
  const DrawnPose pose = Tick();
  EXPECT_EQ(state_.StepCounter, 1);
  EXPECT_EQ(form_.Label(ValueLabel::Fi), "0.0174532925");

  // After the tick the state has the new lengths but also the new reference. Putting the old
  // reference back gives the state the pose was drawn from.
  MechanismState withOldReference = state_;
  withOldReference.Reference = before.Reference;
  const StepResult r = SolveStep(state_, 1, kPsiStar);
  const DrawnPose expected = ComputeDrawnPose(withOldReference, r);
  EXPECT_EQ(pose.A, expected.A);
  EXPECT_EQ(pose.B, expected.B);
  EXPECT_EQ(pose.C, expected.C);
  EXPECT_EQ(state_.Reference.B0, r.B);
}

TEST_F(AnimationTickTest, StepCounterContinuesAcrossTicksWithoutReset) {
  for (int i = 0; i < 5; ++i) Tick();
  const ReferencePose captured = state_.Reference;
  Tick();
  EXPECT_EQ(state_.StepCounter, 6);
  // Steps 2 to 6 leave the reference of step 1 alone.
  EXPECT_EQ(state_.Reference.A0, captured.A0);
}

TEST_F(AnimationTickTest, UnreadableFieldsReadAsZero) {
  // Covers an empty text, a lone sign, letters, a fraction and a number with a space behind it.
  for (const char* text : {"", "-", "abc", "1.5", "12 "}) {
    form_.Set(ParameterField::L1, text);
    form_.Set(ParameterField::A1, text);
    Tick();
    EXPECT_EQ(state_.L1, 0.0) << text;
    EXPECT_EQ(state_.a1, 0.0) << text;
    // An unreadable field leaves the others as they are.
    EXPECT_EQ(state_.L2, kDesignL2);
  }
}

TEST_F(AnimationTickTest, ZeroSliderLinkMakesTheBlockNonFiniteAndTheTickGoesOn) {
  // L4 divides Lt when C is placed, so a zero makes C non-finite, and with it the corners of the
  // block around C.
  form_.Set(ParameterField::L4, "0");
  Tick();
  const DrawnPose pose = Tick();
  EXPECT_EQ(state_.StepCounter, 2);
  for (const Vec2 p : {pose.C, pose.S1, pose.S2, pose.S3, pose.S4}) {
    // One non-finite coordinate is enough for a point to count.
    EXPECT_FALSE(std::isfinite(p.x) && std::isfinite(p.y));
  }
  // A and B do not depend on that quotient and stay drawable.
  EXPECT_TRUE(std::isfinite(pose.A.x) && std::isfinite(pose.B.x));
  EXPECT_EQ(form_.Label(ValueLabel::Fi), std::string(FormatValue(2 * kCrankPi / 180, ".")));
}

TEST_F(AnimationTickTest, LabelsUseTheGivenSeparator) {
  // Called directly, since the fixture's Tick() always passes a dot.
  AnimationTick(state_, form_, ",");
  EXPECT_EQ(form_.Label(ValueLabel::Fi), "0,0174532925");
}

TEST(ComputeDrawnPoseTest, UnturnedReferenceKeepsBAndScalesC) {
  MechanismState s;
  s.a1 = 3;
  s.b1 = 1;
  s.L4 = 2;
  // Ksi0 equals the Ksi set below, so the turn about P1 is zero and B comes out exactly as B0.
  // With P1 at (3, 1), C is (3, 1) + 1.5 * (3, -3) = (7.5, -3.5).
  s.Reference = {{1, 0}, {4, 5}, {6, -2}, 0.25};
  StepResult r;
  r.Fi = 0.5;
  r.Ksi = 0.25;
  r.Lt = 3;
  const DrawnPose pose = ComputeDrawnPose(s, r);
  EXPECT_EQ(pose.B, s.Reference.B0);
  ExpectNear(pose.C, s.P1() + (3.0 / 2.0) * (s.Reference.C0 - s.P1()));
  ExpectNear(pose.A, {std::cos(0.5), std::sin(0.5)});
}

struct BlockCase {
  const char* L1;
  const char* L2;
  const char* L3;
  const char* L4;
  int ticks;
};

// GoogleTest finds this by its name and argument type and uses it to show a failing case in words.
void PrintTo(const BlockCase& c, std::ostream* os) {
  *os << "L " << c.L1 << ' ' << c.L2 << ' ' << c.L3 << ' ' << c.L4 << ", " << c.ticks << " ticks";
}

class SliderBlockTest : public testing::TestWithParam<BlockCase> {};

TEST_P(SliderBlockTest, KeepsItsSizeAndTurnsWithKsi) {
  MechanismState state;
  FakeForm form;
  form.Set(ParameterField::L1, GetParam().L1);
  form.Set(ParameterField::L2, GetParam().L2);
  form.Set(ParameterField::L3, GetParam().L3);
  form.Set(ParameterField::L4, GetParam().L4);
  DrawnPose pose;
  // Only the last pose is kept. A case needs at least one tick, or the pose would be the default
  // one and the step 0.
  for (int i = 0; i < GetParam().ticks; ++i) pose = AnimationTick(state, form, ".");
  const StepResult r = SolveStep(state, state.StepCounter, kPsiStar);
  auto length = [](Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); };
  // S1-S2 and S3-S4 are the sides across the block, S1-S3 and S2-S4 those along it.
  EXPECT_NEAR(length(pose.S1, pose.S2), 2 * kSliderHalfWidth, 1e-9);
  EXPECT_NEAR(length(pose.S4, pose.S3), 2 * kSliderHalfWidth, 1e-9);
  EXPECT_NEAR(length(pose.S1, pose.S3), 2 * kSliderHalfLength, 1e-9);
  EXPECT_NEAR(length(pose.S2, pose.S4), 2 * kSliderHalfLength, 1e-9);
  // The mean of the four corners is the block's centre, which has to lie on C.
  ExpectNear(0.25 * (pose.S1 + pose.S2 + pose.S3 + pose.S4), pose.C, 1e-9);
  const Vec2 longSide = pose.S1 - pose.S3;
  // The remainder folds the difference into -pi to pi, so two angles a full turn apart count as
  // equal: atan2 may give 3.1 where Ksi - pi/3 is about -3.18.
  EXPECT_NEAR(std::remainder(std::atan2(longSide.y, longSide.x) - (r.Ksi - kPi / 3), 2 * kPi), 0.0,
              1e-9);
}

// The WebAssembly build's library has no std::bit_cast.
std::uint64_t BitsOf(double v) {
  // Comparing bits is stricter than == for zeros, as 0.0 and -0.0 differ, and lets a NaN equal an
  // identical NaN, which the last parameter set needs.
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

std::vector<std::uint64_t> Bits(const MechanismState& s, const DrawnPose& p) {
  std::vector<std::uint64_t> bits;
  for (const double v : {s.L1, s.L2, s.L3, s.L4, s.a1, s.b1, s.a2, s.b2, s.Reference.Ksi0}) {
    bits.push_back(BitsOf(v));
  }
  for (const Vec2 v :
       {s.Reference.A0, s.Reference.B0, s.Reference.C0, p.A, p.B, p.C, p.S1, p.S2, p.S3, p.S4}) {
    bits.push_back(BitsOf(v.x));
    bits.push_back(BitsOf(v.y));
  }
  bits.push_back(static_cast<std::uint64_t>(s.StepCounter));
  return bits;
}

// Many ticks at once are the same ticks one by one: state, pose and labels to the bit, from
// a fresh start and from the middle of a revolution, for a set that assembles everywhere, one
// with gaps and one that gives NaN.
TEST(AnimationTicksTest, LeaveOutOnlyRevolutionsThatRepeat) {
  const std::pair<ParameterField, const char*> sets[][2] = {
      {{ParameterField::L1, "1"}, {ParameterField::L2, "4"}},
      {{ParameterField::L1, "3"}, {ParameterField::L2, "2"}},
      {{ParameterField::L4, "0"}, {ParameterField::L3, "0"}},
  };
  for (const auto& set : sets) {
    for (const long long before : {0LL, 200LL}) {
      // The counts lie on and around whole revolutions of 360 ticks: 721 is two of them and one
      // tick, 1441 four and one.
      for (const long long n : {0LL, 1LL, 359LL, 361LL, 720LL, 721LL, 1000LL, 1441LL, 2000LL}) {
        TextTickIo oneByOne;
        TextTickIo atOnce;
        for (const auto& [field, text] : set) {
          oneByOne.SetField(field, text);
          atOnce.SetField(field, text);
        }
        MechanismState a;
        MechanismState b;
        DrawnPose poseA;
        for (long long t = 0; t < before; ++t) poseA = AnimationTick(a, oneByOne, ".");
        // The pose is handed on to the next call because a call for 0 ticks draws nothing and has
        // to give back the pose it was passed.
        const DrawnPose start = AnimationTicks(b, atOnce, ".", before);
        for (long long t = 0; t < n; ++t) poseA = AnimationTick(a, oneByOne, ".");
        const DrawnPose poseB = AnimationTicks(b, atOnce, ".", n, start);
        EXPECT_EQ(Bits(a, poseA), Bits(b, poseB)) << set[0].second << " " << before << "+" << n;
        for (const ValueLabel label : kValueLabels) {
          EXPECT_EQ(oneByOne.Label(label), atOnce.Label(label)) << n;
        }
      }
    }
  }
}

// The first case ends on the very first tick, still drawn from the zero reference; the others run
// on to later steps, where a captured reference is in use.
INSTANTIATE_TEST_SUITE_P(Parameters, SliderBlockTest,
                         testing::Values(BlockCase{"1", "4", "4", "2", 1},
                                         BlockCase{"1", "4", "4", "2", 200},
                                         BlockCase{"2", "5", "4", "7", 33},
                                         BlockCase{"1", "3", "3", "1", 90}));

}  // namespace
}  // namespace trimbol
