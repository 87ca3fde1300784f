/*
 * Turns a text route, one move per line, into buttons for each frame and records them as a script.
 * ParseRoute builds the list of moves, and PlayRoute runs an attempt with a RouteInput that works
 * through it. Each call to Buttons reads the live globals player, enemyCount and StageState to
 * decide whether the current move has ended, so the moves adapt to the world rather than to fixed
 * frames. Script, notes and any error gather in one RouteResult during play.
 */
#include "route.h"

#include <sstream>

#include "core/input.h"
#include "stage/stage.h"
#include "stagefile.h"

namespace vek::stages {

namespace {

// Frames of play the stage gets after the last move to reach its clear.
constexpr uint32_t AFTER_LAST_MOVE = 200;

struct ConditionWord {
  const char* prefix;
  RouteMove::Until until;
  bool hasValue;
};

constexpr ConditionWord CONDITIONS[] = {
    {"x>=", RouteMove::X_AT_LEAST, true},    {"x<=", RouteMove::X_AT_MOST, true},
    {"y>=", RouteMove::Y_AT_LEAST, true},    {"y<=", RouteMove::Y_AT_MOST, true},
    {"enemies<=", RouteMove::ENEMIES_AT_MOST, true}, {"ground", RouteMove::GROUND, false},
    {"air", RouteMove::AIR, false},          {"bonus", RouteMove::BONUS, false},
};

// Accepts only numbers from zero up and leaves value untouched on failure, so callers can pass a
// move's field directly.
bool ParseValue(const std::string& text, int32_t& value) {
  int v = 0;
  if (!ParseNumber(text.c_str(), v) || v < 0) {
    return false;
  }
  value = v;
  return true;
}

// Words with a value match by prefix, so "x>=120" gives X_AT_LEAST with value 120; the others must
// match whole. The move changes only on success.
bool ParseCondition(const std::string& word, RouteMove& move) {
  for (const ConditionWord& c : CONDITIONS) {
    const std::string prefix = c.prefix;
    if (!c.hasValue && word == prefix) {
      move.until = c.until;
      return true;
    }
    if (c.hasValue && word.rfind(prefix, 0) == 0 &&
        ParseValue(word.substr(prefix.size()), move.value)) {
      move.until = c.until;
      return true;
    }
  }
  return false;
}

// framesInMove counts the frames already given to the move, not the one being decided.
bool Met(const RouteMove& m, uint32_t framesInMove) {
  switch (m.until) {
    case RouteMove::ONE_FRAME:
      return framesInMove >= 1;
    case RouteMove::FRAMES:
      return framesInMove >= static_cast<uint32_t>(m.value);
    case RouteMove::X_AT_LEAST:
      return player.x >= m.value;
    case RouteMove::X_AT_MOST:
      return player.x <= m.value;
    case RouteMove::Y_AT_LEAST:
      return player.y >= m.value;
    case RouteMove::Y_AT_MOST:
      return player.y <= m.value;
    case RouteMove::GROUND:
      return player.vLevel == VLEVEL_GROUNDED;
    case RouteMove::AIR:
      return player.vLevel != VLEVEL_GROUNDED;
    case RouteMove::ENEMIES_AT_MOST:
      return enemyCount <= m.value;
    case RouteMove::BONUS:
      return bonusTaken != 0;
  }
  return true;
}

std::string Where() {
  std::ostringstream s;
  s << "x=" << player.x << " y=" << player.y << (player.vLevel == VLEVEL_GROUNDED ? "" : " (air)")
    << " enemies=" << enemyCount;
  return s.str();
}

// Plays the moves one after another, deciding each frame's buttons from the
// world as the frame before left it, and writes them down as a script.
class RouteInput : public PlayInput {
 public:
  RouteInput(const std::vector<RouteMove>& moves, uint32_t patience, RouteResult& result)
      : moves_(moves), patience_(patience), result_(result) {}

  uint32_t Buttons(uint32_t frame) override {
    const uint32_t buttons = Decide(frame);
    // Only changes are stored: a step's buttons hold until the next step's frame.
    if (result_.script.empty() || result_.script.back().buttons != buttons) {
      result_.script.push_back({frame, buttons});
    }
    last_ = buttons;
    lastFrame_ = frame;
    // Set once, on the first frame with no move left to play; Over counts its waiting time from
    // here.
    if (done() && doneFrame_ == NOT_DONE) {
      doneFrame_ = frame;
    }
    return buttons;
  }
  // Over once the moves are played and the stage has had time to clear, or
  // when a move cannot finish.
  bool Over() const override {
    return !result_.error.empty() || (done() && lastFrame_ >= doneFrame_ + AFTER_LAST_MOVE);
  }

 private:
  bool done() const { return next_ >= moves_.size() || !result_.error.empty(); }

  // One call can close a move and open the next, so no idle frame falls between them. At most one
  // frame of buttons comes out of each call.
  uint32_t Decide(uint32_t frame) {
    while (!done()) {
      const RouteMove& m = moves_[next_];
      // Testing only started moves gives each move at least one frame, even if its condition
      // already holds. Once the stage leaves play, the remaining moves pass at one frame each.
      if (started_ && (Met(m, inMove_) || StageState != STAGE_PLAY)) {
        // The second number is the frame after the move's last: "right for 3" begun at frame 10
        // holds 10, 11 and 12 and is noted as 10..13, where the next move starts.
        result_.notes.push_back("line " + std::to_string(m.line) + " (" + m.text + "): frames " +
                                std::to_string(startFrame_) + ".." + std::to_string(frame) +
                                ", " + Where());
        ++next_;
        started_ = false;
        continue;
      }
      if (!started_) {
        started_ = true;
        inMove_ = 0;
        startFrame_ = frame;
        pressed_ = false;
      }
      // The finish test above comes first, so a move that ends on this very call still counts as
      // done. With patience 5, a move gets six counted frames before the error.
      if (inMove_ > patience_) {
        result_.error = "line " + std::to_string(m.line) + " (" + m.text + "): not done after " +
                        std::to_string(patience_) + " frames, " + Where();
        break;
      }
      uint32_t buttons = m.direction;
      if (!pressed_) {
        const uint32_t taps = (m.jump ? JUMP : 0) | (m.throwing ? THROW : 0);
        // Two "jump" moves in a row give JUMP, a frame without it, then JUMP again. The release
        // frame does not add to inMove_, so it uses up none of a "for" count.
        if ((last_ & taps) != 0) {
          return buttons;  // a frame of release first; the move starts after it
        }
        buttons |= taps;
        // Taps last a single frame: "right jump for 3" holds JUMP on the first frame and only
        // RIGHT on the other two.
        pressed_ = true;
      }
      ++inMove_;
      return buttons;
    }
    // After the last move the player keeps walking the way it went, so the
    // clear that follows the last catch comes with no change of buttons.
    return moves_.empty() || !result_.error.empty() ? 0 : moves_.back().direction;
  }

  // The moves and the result belong to the caller and must outlive this object.
  const std::vector<RouteMove>& moves_;
  uint32_t patience_;
  RouteResult& result_;
  size_t next_ = 0;
  bool started_ = false;
  bool pressed_ = false;
  uint32_t inMove_ = 0;
  uint32_t startFrame_ = 0;
  uint32_t last_ = 0;
  uint32_t lastFrame_ = 0;
  static constexpr uint32_t NOT_DONE = 0xFFFFFFFFu;
  uint32_t doneFrame_ = NOT_DONE;
};

}  // namespace

// Stops at the first bad line with error set; moves then still holds the lines parsed before it.
// On success error is not touched.
bool ParseRoute(const std::string& text, std::vector<RouteMove>& moves, std::string& error) {
  moves.clear();
  for (const TextLine& line : WordsByLine(text)) {
    const int lineNo = line.number;
    std::vector<std::string> w = line.words;
    RouteMove m;
    m.line = lineNo;
    for (size_t i = 0; i < w.size(); ++i) {
      // Built before the short form is expanded, so messages quote the words as written, joined by
      // single spaces.
      m.text += (i > 0 ? " " : "") + w[i];
    }
    const auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why;
      return false;
    };
    // "wait N" and "wait COND" are short for "wait for N" and "wait until COND".
    if (w[0] == "wait" && w.size() == 2) {
      // "wait 30" becomes "wait for 30" and "wait ground" becomes "wait until ground", leaving one
      // path to parse below.
      w.insert(w.begin() + 1, ParseValue(w[1], m.value) ? "for" : "until");
    }
    const bool wait = w[0] == "wait";
    for (size_t i = wait ? 1 : 0; i < w.size(); ++i) {
      const std::string& word = w[i];
      if (!wait && (word == "right" || word == "left")) {
        if (m.direction != 0) {
          return fail("a move holds one direction");
        }
        m.direction = word == "right" ? RIGHT : LEFT;
      } else if (!wait && word == "jump") {
        m.jump = true;
      } else if (!wait && word == "throw") {
        m.throwing = true;
      } else if ((word == "until" || word == "for") && i + 2 == w.size()) {
        // This branch needs exactly one word after "until" or "for", so the ending closes the line
        // and a condition cannot contain spaces: "x >= 120" is refused.
        if (word == "for") {
          if (!ParseValue(w[i + 1], m.value) || m.value < 1) {
            return fail("'for' needs a number of frames");
          }
          m.until = RouteMove::FRAMES;
        } else if (!ParseCondition(w[i + 1], m)) {
          return fail("unknown condition '" + w[i + 1] + "'");
        }
        break;
      } else {
        return fail("unknown word '" + word + "'");
      }
    }
    if (wait && m.until == RouteMove::ONE_FRAME) {
      return fail("wait needs a number of frames or a condition");
    }
    moves.push_back(m);
  }
  return true;
}

// A move that cannot finish is reported in result.error, not in the outcome. The input writes into
// result while PlayAttempt runs, so result is declared first.
RouteResult PlayRoute(int set, int stage, const std::vector<RouteMove>& moves,
                      uint32_t patience) {
  RouteResult result;
  RouteInput input(moves, patience, result);
  result.outcome = PlayAttempt(set, stage, &input, 1u << 30);
  return result;
}

}  // namespace vek::stages
