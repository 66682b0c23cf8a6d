// The walk along the tube, piece by piece: a ring where each piece starts,
// rings inside the arcs as the budget asks, bands between them, caps at open
// ends. The survey is the same walk with no sink, so both carry the frame by
// the same operations and reach the same bits.
#include "mesh/tube_walk.h"

#include <cmath>

#include "mesh/tube_frame.h"

namespace arcweave {

namespace {

// Within this sine of each other the way a tube arrives back at its start
// and the way it left count as one: the path's closing meets it far closer.
constexpr long double kClosingSine = 1e-6L;
// A closed tube's spread turns each segment by at most this part of a side.
constexpr long double kTwistPerSide = 0.25L;

class Walker {
 public:
  Walker(const MeshPlan& plan, const MeshBudget& budget, const TubeSurvey& survey, MeshSink* sink)
      : plan_(plan), budget_(budget), survey_(survey), sink_(sink) {}

  // Walks every piece; returns the frame as it arrives at the end.
  Vector walk();
  std::uint64_t segments = 0;
  std::uint64_t turnsBack = 0;
  Vector firstTurnBack;
  Vector endDirection;
  long double length = 0;

 private:
  std::uint64_t segmentsOf(const PieceShape& shape) const;
  // A ring at arc length s with the parallel-transported frame `frame`
  // across `tangent`, and the band to it from the ring before.
  void ring(Vector centre, Vector tangent, Vector frame, long double s);
  void bandTo(std::uint64_t to, const RingFrame& toFrame);
  RingFrame spreadFrame(Vector centre, Vector tangent, Vector frame, long double s) const;
  void junction(Vector at, Vector arriving, Vector leaving, Vector& frame, long double s);

  const MeshPlan& plan_;
  const MeshBudget& budget_;
  const TubeSurvey& survey_;
  MeshSink* sink_;
  long double sense_ = 1;  // -1 after an odd number of straight turns back
  std::uint64_t rings_ = 0;
  RingFrame last_;
  RingFrame first_;
  bool reverseNext_ = false;
};

std::uint64_t Walker::segmentsOf(const PieceShape& shape) const {
  std::uint64_t n = shape.arc ? arcSegments(budget_, shape.radius, shape.angle) : 1;
  if (survey_.closed && survey_.leftoverTurn != 0 && survey_.length > 0) {
    const long double side = 2 * kHalfTurn / budget_.sides;
    const long double twist = std::fabs(survey_.leftoverTurn) * shape.length / survey_.length;
    const long double needed = std::ceil(twist / (kTwistPerSide * side));
    if (needed > static_cast<long double>(n)) n = static_cast<std::uint64_t>(needed);
  }
  return n;
}

RingFrame Walker::spreadFrame(Vector centre, Vector tangent, Vector frame, long double s) const {
  if (survey_.closed && survey_.leftoverTurn != 0) {
    const long double turn = -survey_.leftoverTurn * s / survey_.length;
    frame = turnAbout(frame, scale(tangent, sense_), turnBy(turn));
  }
  return {centre, frame, cross(tangent, frame)};
}

void Walker::bandTo(std::uint64_t to, const RingFrame& toFrame) {
  Band band;
  band.from = rings_ - 1;
  band.to = to;
  band.fromFrame = last_;
  band.reversed = reverseNext_;
  if (reverseNext_) band.fromFrame.second = scale(band.fromFrame.second, -1);
  band.toFrame = toFrame;
  // The spread turns each later ring by -leftoverTurn ds / length about the
  // tangent taken in the walk's sense.
  band.turnedForwards = -survey_.leftoverTurn * sense_ >= 0;
  sink_->band(band);
  reverseNext_ = false;
}

void Walker::ring(Vector centre, Vector tangent, Vector frame, long double s) {
  if (!sink_) return;
  const RingFrame here = spreadFrame(centre, tangent, frame, s);
  sink_->ring(here);
  if (rings_ > 0) bandTo(rings_, here);
  if (rings_ == 0) first_ = here;
  last_ = here;
  ++rings_;
}

// The ring where two pieces meet lies across the mean of the two directions
// (they differ only by what the path counts as straight); where the tube
// turns straight back it lies across the way it arrived, and the next band
// numbers it backwards, so that both sides face out.
void Walker::junction(Vector at, Vector arriving, Vector leaving, Vector& frame, long double s) {
  if (sameVector(arriving, leaving)) return ring(at, arriving, frame, s);
  if (dot(arriving, leaving) >= 0) {
    const Vector mean = normalize(add(arriving, leaving));
    const Vector across = leastTurn(frame, arriving, mean);
    ring(at, mean, across, s);
    frame = leastTurn(across, mean, leaving);
    return;
  }
  ring(at, arriving, frame, s);
  if (turnsBack++ == 0) firstTurnBack = at;
  frame = normalize(subtract(frame, scale(leaving, dot(frame, leaving))));
  sense_ = -sense_;
  reverseNext_ = true;
}

Vector Walker::walk() {
  const std::size_t count = plan_.pieces.size();
  Vector at = plan_.start;
  Vector direction = plan_.startDirection;
  Vector frame = firstFrame(direction);
  long double s = 0;
  if (count == 0) return frame;
  if (sink_ && survey_.closed) {
    // Ring 0 is the junction of the last piece with the first.
    const Vector mean = normalize(add(survey_.endDirection, direction));
    ring(at, mean, leastTurn(frame, direction, mean), 0);
  } else {
    ring(at, direction, frame, 0);
    if (sink_) sink_->cap({0, at, scale(direction, -1), true, last_});
  }
  for (std::size_t i = 0; i < count; ++i) {
    const PieceShape shape = shapeOf(plan_, i, at, direction);
    if (i > 0) junction(at, direction, shape.startDirection, frame, s);
    const std::uint64_t n = segmentsOf(shape);
    segments += n;
    if (sink_) {
      for (std::uint64_t j = 1; j < n; ++j) {
        const long double part = static_cast<long double>(j) / static_cast<long double>(n);
        if (!shape.arc) {
          ring(add(at, scale(subtract(shape.end, at), part)), direction, frame,
               s + shape.length * part);
          continue;
        }
        const Turn turn = turnBy(shape.angle * part);
        ring(add(shape.centre, turnAbout(subtract(at, shape.centre), shape.axis, turn)),
             turnAbout(shape.startDirection, shape.axis, turn), turnAbout(frame, shape.axis, turn),
             s + shape.length * part);
      }
    }
    if (shape.arc) frame = turnAbout(frame, shape.axis, turnBy(shape.angle));
    direction = shape.endDirection;
    at = shape.end;
    s += shape.length;
  }
  length = s;
  endDirection = direction;
  if (!sink_) return frame;
  if (survey_.closed) {
    bandTo(0, first_);
    return frame;
  }
  ring(at, direction, frame, s);
  sink_->cap({rings_ - 1, at, direction, false, last_});
  return frame;
}

}  // namespace

TubeSurvey surveyTube(const MeshPlan& plan, const MeshBudget& budget) {
  TubeSurvey survey;
  Walker open(plan, budget, survey, nullptr);
  const Vector arrivingFrame = open.walk();
  survey.length = open.length;
  survey.endDirection = open.endDirection;
  survey.turnsBack = open.turnsBack;
  survey.firstTurnBack = open.firstTurnBack;
  const std::size_t count = plan.pieces.size();
  if (count > 1 && sameVector(plan.pieces.back().end, plan.start)) {
    const Vector a = survey.endDirection, b = plan.startDirection;
    const Vector c = cross(a, b);
    survey.closed = dot(a, b) > 0 && std::sqrt(dot(c, c)) <= kClosingSine;
  }
  if (survey.closed) {
    // Ring 0's frame, and the frame carried once round to the same ring.
    const Vector mean = normalize(add(survey.endDirection, plan.startDirection));
    const Vector start = leastTurn(firstFrame(plan.startDirection), plan.startDirection, mean);
    const Vector round = leastTurn(arrivingFrame, survey.endDirection, mean);
    const long double sense = open.turnsBack % 2 == 0 ? 1 : -1;
    survey.leftoverTurn = angleAbout(start, round, scale(mean, sense));
  }
  // The counts follow the spread, which may ask for more segments.
  Walker counting(plan, budget, survey, nullptr);
  counting.walk();
  survey.counts.sides = budget.sides;
  survey.counts.closed = survey.closed;
  survey.counts.bands = counting.segments;
  survey.counts.rings = count == 0 ? 0 : counting.segments + (survey.closed ? 0 : 1);
  return survey;
}

void walkTube(const MeshPlan& plan, const MeshBudget& budget, const TubeSurvey& survey,
              MeshSink& sink) {
  for (int walk = 0; walk < sink.walks(); ++walk) {
    sink.beginWalk(walk, survey.counts);
    Walker walker(plan, budget, survey, &sink);
    walker.walk();
    sink.endWalk();
  }
}

}  // namespace arcweave
