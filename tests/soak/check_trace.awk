# Reads the trace of one soak process and checks what must hold however long the game runs:
#   - at the end of every frame at most 2 anchor points are out of their pool;
#   - no block is still active once more than `age_limit` (3) newer stretches are made (a stretch is the
#     blocks placed before one StageCount rise; blocks are told apart by where they stand). Blocks
#     go back when they lie more than 10 below the camera and a stretch rises 5 to 7, so those of
#     the two stretches below the ball stay out, and at a catch those of a third until the camera
#     has caught up: at most the blocks of four stretches, never more however long the run;
#   - the `objects` heartbeat stays flat: the most objects seen in the last third of the run is
#     no more than `slack` above the most seen in the first third.
# Prints one line of figures (key=value) and a "FAIL: ..." line for each broken rule; exits 1 then.
# Trace lines are flat JSON objects, so fields are read with match(), no JSON tool needed.

function str(key,    m) {
    if (!match($0, "\"" key "\":\"[^\"]*\"")) return ""
    m = substr($0, RSTART + length(key) + 4, RLENGTH - length(key) - 5)
    return m
}
function num(key,    m) {
    if (!match($0, "\"" key "\":-?[0-9][0-9.eE+-]*")) return ""
    return substr($0, RSTART + length(key) + 3, RLENGTH - length(key) - 3) + 0
}
# The number's text as written, so that equal positions compare equal to the last digit.
function raw(key) {
    if (!match($0, "\"" key "\":[^,}]*")) return ""
    return substr($0, RSTART + length(key) + 3, RLENGTH - length(key) - 3)
}
function fail(msg) {
    if (!(msg in failed)) { failed[msg] = 1; failures[++nfail] = msg }
}
function end_frame() {
    if (points > maxPoints) maxPoints = points
    if (blocks > maxBlocks) maxBlocks = blocks
    if (points > 2) fail(sprintf("%d anchor points out of the pool at frame %d (run %d)", points, frame, runs))
    if (blocks < 0 || points < 0) fail(sprintf("more returns than placements at frame %d (run %d)", frame, runs))
}

# At each stretch: how many stretches old the oldest live block is.
function age_check(    k, age) {
    for (k in born) {
        age = stretch - born[k]
        if (age > maxAge) maxAge = age
        if (age > age_limit)
            fail(sprintf("a block of stretch %d is still active at stretch %d (run %d, frame %d)",
                         born[k], stretch, runs, frame))
    }
}

BEGIN {
    if (slack == "") slack = 32
    if (age_limit == "") age_limit = 3
    frame = -1
}

{
    f = num("frame")
    if (f != frame) { if (frame >= 0) end_frame(); frame = f }
    ev = str("event")
    if (ev == "scene_loaded" && str("scene") == "SceneStage") {
        ++runs; points = 0; blocks = 0; stretch = 0
        split("", born)
    } else if (ev == "point") {
        w = str("what")
        if (w == "placed") ++points
        else if (w == "returned") --points
    } else if (ev == "block") {
        w = str("what")
        k = raw("x") "," raw("y")
        if (w == "placed") { ++blocks; born[k] = stretch + 1 }
        else if (w == "burst" || w == "recycled" || w == "returned") { --blocks; delete born[k] }
    } else if (ev == "value" && str("name") == "StageCount") {
        if (num("value") > 0) { ++stages; ++stretch; age_check() }
    } else if (ev == "objects") {
        count[++samples] = num("count")
        active[samples] = num("active")
        # What is neither an anchor point nor a block: ball, camera, UI, effects.
        other = num("active") - points - blocks
        if (other > maxOther) maxOther = other
    } else if (ev == "quit") {
        quits++
    }
}

END {
    if (frame >= 0) end_frame()
    third = int(samples / 3)
    for (i = 1; i <= samples; ++i) {
        if (count[i] > maxCount) maxCount = count[i]
        if (active[i] > maxActive) maxActive = active[i]
        if (i <= third && count[i] > early) early = count[i]
        if (i > samples - third && count[i] > late) late = count[i]
    }
    if (third >= 2 && late > early + slack)
        fail(sprintf("objects pile up: at most %d in the first third of the run, %d in the last", early, late))
    if (quits != 1) fail("the game did not quit on its own (no quit line)")
    printf "stages=%d runs=%d frames=%d max_points=%d max_blocks=%d oldest_block_age=%d objects_max=%d active_max=%d other_active_max=%d objects_early=%d objects_late=%d samples=%d\n",
        stages, runs, frame, maxPoints, maxBlocks, maxAge, maxCount, maxActive, maxOther, early, late, samples
    for (i = 1; i <= nfail; ++i) print "FAIL: " failures[i]
    exit nfail > 0
}
