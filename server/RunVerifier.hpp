#pragma once
// Plays a submitted replay again and says what it reached. Only the verdict counts for the
// board: a claimed score is taken only when the server's own playing reaches it.
#include <cstdint>
#include <string>

namespace server {

struct Verdict {
    enum class Outcome {
        Verified,  // the replay reaches the stage it claims
        Refused,   // invalid, another build, or it does not reach its claim: `reason` says which
        Busy,      // too many verifications waiting; try again later
        Failed,    // the server could not set a game up to play it (its fault, not the replay's)
    };
    Outcome outcome = Outcome::Refused;
    std::int64_t score = 0;    // the stage count the server's run reached
    std::int64_t claimed = 0;  // the stage count the replay claims
    std::uint64_t seed = 0;    // the run's seed, which says whether it was a daily run
    std::string reason;
};

class RunVerifier {
public:
    virtual ~RunVerifier() = default;
    // Thread-safe. Never throws for bad input: that is a Refused verdict.
    virtual Verdict Verify(const std::string& replay) = 0;
    // What the server's game build is (the identity a replay must carry).
    virtual std::string BuildIdentity() const = 0;
};

}  // namespace server
