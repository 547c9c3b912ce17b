// The commands of the transition window and of its two assistants, on the session's data
// set. Each starts from the results of the last VPA run and runs on a copy of the data set,
// which keeps its VPA results whether the command succeeds or fails, and returns what the
// user is to be told.
#pragma once

#include "analyses/random_generator.h"
#include "analyses/stock_recruitment_assistants.h"
#include "analyses/transition.h"
#include "session/session.h"

namespace qel {

// The refusal of an analysis that has no VPA results to start from.
inline constexpr const char* kNoVpaResults =
    "There are no VPA results to start from: run a VPA on the data set first";

// A transition run with the random generator seeded from the VPA's recruits and `clock`.
// A data set that the check before every analysis refuses is refused as a VPA run would
// be. Settings that make no run are refused with their message, in an information box, or
// for the transition file in an error box that says what could not be read; nothing then
// runs. A computation that fails is told as a computing error. `progress`, if any, follows
// the run and may stop it (the outcome then says it was cancelled).
Outcome run_transition(Session& session, const TransitionSettings& settings, const Clock& clock,
                       TransitionResult& result, RunProgress* progress = nullptr);

// What the parameters assistant of `model` shows when it opens; a failure (no results, a
// data set that the check refuses, a computation of S* that fails) says why.
Outcome parameters_assistant_setup(const Session& session, RecruitModel model,
                                   ParametersAssistantSetup& setup);

// S* of the variance assistant for `model`; refused, as the parameters assistant is, for a
// model of the stock's spawning biomass.
Outcome variance_assistant_S(const Session& session, RecruitModel model, long double& S_star);

}  // namespace qel
