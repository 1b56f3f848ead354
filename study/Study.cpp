#include "study/Study.h"

Study MakeStudy(const Observation& obs, const ParallaxResults& parallax) {
    Study s;
    s.Obs = obs;
    s.Parallax = parallax;
    s.Track = EvaluateAngularSpeed(parallax);
    s.Effects = FillEffectTables(parallax);
    return s;
}

Result<Study> StudyObservation(const Observation& obs) {
    const Result<ParallaxResults> parallax = ComputeParallax(obs);
    if (!parallax.ok) return Result<Study>::Fail(parallax.message);
    return Result<Study>::Fine(MakeStudy(obs, parallax.value));
}
