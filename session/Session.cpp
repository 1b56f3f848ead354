// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/Session.h"

#include <algorithm>
#include <cmath>

#include "charts/Charts.h"
#include "charts/ClassChart.h"
#include "charts/WorksheetPage.h"
#include "photo/PhotoObservation.h"
#include "study/Worksheet.h"

namespace {

// Passed to every worksheet page as the total, one page per chart.
constexpr int WorksheetPageCount = 2;
// Turns differences of Julian days into hours for the comparison with NightGapHours.
constexpr long double HoursPerDay = 24;

// Every size of the frame and of its text cell must match for Charts to reuse its last layout; a
// change in any one lays both charts out again.
bool SameFrame(const ChartFrame& a, const ChartFrame& b) {
    return a.width == b.width && a.height == b.height && a.cell.width == b.cell.width &&
           a.cell.height == b.cell.height && a.cell.points == b.cell.points &&
           a.cell.advanceMilli == b.cell.advanceMilli;
}

}  // namespace

// Only these two exact names are recognised; anything else gives nullopt.
std::optional<SessionTable> TableNamed(const std::string& name) {
    if (name == "Mondbahn") return SessionTable::MoonTrack;
    if (name == "Parallaxe-Effekt") return SessionTable::Effect;
    return std::nullopt;
}

// Bytes stay empty for a set that gives no observation; they are filled only from a successful
// one.
ClassFileInput ClassPhotoSet(const std::vector<PhotoMeasurement>& photos,
                             const std::string& shownName) {
    // A photo alone that gave no position: its own reason says more.
    if (photos.size() == 1 && !(photos[0].Measured && photos[0].HaveCircumstances))
        return {shownName, "", Result<Observation>::Fail(photos[0].Reason)};
    ClassFileInput in{shownName, "", ObservationFromPhotos(photos)};
    // The observation as a file stands for the photos: two sets alike are one.
    if (in.Read.ok) in.Bytes = MeasurementFileText(in.Read.value);
    return in;
}

// Photos without a position come first in the result, one member each in input order; the grouped
// sets follow them.
std::vector<ClassFileBytes> ClassPhotoSets(const std::vector<PhotoMeasurement>& photos) {
    // Pointers into photos, valid for this call only; the groups below copy the measurements.
    std::vector<const PhotoMeasurement*> measured;
    std::vector<ClassFileBytes> sets;
    for (const PhotoMeasurement& p : photos) {
        if (p.Measured && p.HaveCircumstances) measured.push_back(&p);
        else sets.push_back({"", p.Name, std::vector<PhotoMeasurement>{p}});
    }
    // The stable sort keeps photos with equal instants in their input order.
    std::stable_sort(measured.begin(), measured.end(),
                     [](const PhotoMeasurement* a, const PhotoMeasurement* b) {
                         return a->When.JdUt < b->When.JdUt;
                     });
    // The longitude difference is taken the short way round, so 359° and 1° are 2° apart. It is
    // then scaled by the cosine of a's latitude to give degrees along the parallel, and both it
    // and the latitude difference must stay within MostPhotoSiteSpreadDeg.
    auto sameSite = [](const PhotoCircumstances& a, const PhotoCircumstances& b) {
        long double dLon = std::fabs(a.LonDeg - b.LonDeg);
        dLon = std::min(dLon, 360 - dLon) * std::cos(a.LatDeg * RadPerDeg);
        return std::fabs(a.LatDeg - b.LatDeg) <= MostPhotoSiteSpreadDeg &&
               dLon <= MostPhotoSiteSpreadDeg;
    };
    std::vector<std::vector<PhotoMeasurement>> groups;
    for (const PhotoMeasurement* p : measured) {
        // The site is compared with the group's first photo and the time with its last. Since the
        // photos are sorted, the gap is never negative: a photo 0.25 day after the last one is 6 h
        // later and joins if NightGapHours is at least 6.
        auto joins = [&](const std::vector<PhotoMeasurement>& g) {
            return sameSite(g.front().When, p->When) &&
                   (p->When.JdUt - g.back().When.JdUt) * HoursPerDay <= NightGapHours;
        };
        // The first matching group in creation order takes the photo; with no match it starts a
        // new group, so groups are ordered by their first photo's instant.
        auto group = std::find_if(groups.begin(), groups.end(), joins);
        if (group == groups.end()) groups.push_back({*p});
        else group->push_back(*p);
    }
    for (std::vector<PhotoMeasurement>& g : groups) {
        // A set of several photos is named by its first and last one, for example "a.jpg … c.jpg".
        const std::string name = g.size() == 1 ? g.front().Name
                                               : g.front().Name + " … " + g.back().Name;
        // Bytes stay empty; photos are given, so StudyClassFiles reads this member through
        // ClassPhotoSet.
        sets.push_back({"", "Fotos " + name, std::move(g)});
    }
    return sets;
}

Session::Session() : offered_(DefaultObservation()) {}

const std::string& Session::Notice(NextScreen screen) const {
    return screen == NextScreen::Dialogue ? dialogueNotice_ : chartNotice_;
}

// The options' frame and error, where set, replace the answers' own before they are offered.
void Session::Offer(const Observation& answers) { offered_ = Applied(answers, options_); }

void Session::SetOptions(const SessionOptions& options) {
    options_ = options;
    // Marks the cached charts stale, so the next Charts call lays them out again with the new
    // look.
    chartsValid_ = false;
}

void Session::SetLook(const ChartLook& look) {
    options_.look = look;
    chartsValid_ = false;
}

void Session::Note(NextScreen screen, std::string text) {
    (screen == NextScreen::Dialogue ? dialogueNotice_ : chartNotice_) = std::move(text);
}

std::string Session::TakeNotice(NextScreen screen) {
    std::string text;
    // The swap leaves the stored notice empty, so a notice is returned only once.
    text.swap(screen == NextScreen::Dialogue ? dialogueNotice_ : chartNotice_);
    return text;
}

// Each option overrides the observation's value only when it is set; otherwise the observation
// keeps its own frame or error.
Observation Session::Applied(Observation o, const SessionOptions& options) const {
    if (options.frame) o.Frame = *options.frame;
    if (options.measurementErrorDeg) o.MeasurementErrorDeg = *options.measurementErrorDeg;
    return o;
}

// The options are applied before studying, and nothing of the session changes until the study has
// succeeded.
Outcome Session::Accept(Observation o, const SessionOptions& options) {
    o = Applied(std::move(o), options);
    Result<Study> s = ::StudyObservation(o);
    if (!s.ok) return Outcome::Fail(s.message);
    offered_ = std::move(o);
    study_ = std::move(s.value);
    // Cleared for every way in; StudyPhotos refills it only after Accept returns, so that order
    // must stay.
    photos_.clear();
    options_ = options;
    shown_ = SessionChart::Moon;
    chartsValid_ = false;
    return Outcome::Fine();
}

Outcome Session::StudyObservation(const Observation& o, const SessionOptions& options) {
    return Accept(o, options);
}

Outcome Session::StudyForm(const FormTexts& texts, const SessionOptions& options) {
    Result<Observation> o = ObservationOfForm(texts);
    if (!o.ok) return Outcome::Fail(o.message);
    return Accept(std::move(o.value), options);
}

Outcome Session::StudyMeasurementFile(const std::string& bytes, const std::string& shownName,
                                      const SessionOptions& options) {
    Result<Observation> o = ReadMeasurementText(bytes, shownName);
    if (!o.ok) return Outcome::Fail(o.message);
    return Accept(std::move(o.value), options);
}

Outcome Session::StudyPhotos(const std::vector<PhotoMeasurement>& photos,
                             const SessionOptions& options) {
    Result<Observation> o = ObservationFromPhotos(photos);
    if (!o.ok) return Outcome::Fail(o.message);
    const Outcome studied = Accept(std::move(o.value), options);
    // Set only after Accept, which would otherwise clear it, and only on success.
    if (studied.ok) photos_ = photos;
    return studied;
}

void Session::ShowOtherChart() {
    shown_ = shown_ == SessionChart::Moon ? SessionChart::Effect : SessionChart::Moon;
}

// Lays the chart out anew on every call, without touching the cache that Charts keeps.
std::optional<DrawingList> Session::Chart(SessionChart chart, const ChartFrame& frame) const {
    if (!study_) return std::nullopt;
    return chart == SessionChart::Moon ? MoonMotionChart(*study_, options_.look, frame)
                                       : ParallaxEffectChart(*study_, options_.look, frame);
}

// Serves the cached pair while it is valid and the frame is unchanged. Each new layout raises
// layout, even when both lists are empty because there is no study.
const SessionCharts& Session::Charts(const ChartFrame& frame) {
    if (chartsValid_ && SameFrame(charts_.frame, frame)) return charts_;
    charts_.frame = frame;
    charts_.moon = study_ ? MoonMotionChart(*study_, options_.look, frame) : DrawingList{};
    charts_.effect = study_ ? ParallaxEffectChart(*study_, options_.look, frame) : DrawingList{};
    ++charts_.layout;
    chartsValid_ = true;
    return charts_;
}

std::string Session::MeasurementFileText() const {
    // Before any study, the default observation is written.
    return ::MeasurementFileText(study_ ? study_->Obs : DefaultObservation());
}

std::string Session::Table(SessionTable table, const WorksheetFormat& format) const {
    if (!study_) return "";
    return table == SessionTable::MoonTrack ? MoonTrackWorksheet(*study_, format)
                                            : EffectWorksheet(*study_, format);
}

// The page frame is derived from the text cell alone, whatever frame the screen charts use.
std::optional<DrawingList> Session::WorksheetPage(SessionChart chart, const TextCell& cell,
                                                  int pageNumber) const {
    if (!study_) return std::nullopt;
    const WorksheetChart which =
        chart == SessionChart::Moon ? WorksheetChart::MoonMotion : WorksheetChart::ParallaxEffect;
    return ::WorksheetPage(*study_, options_.look, which, A4LandscapeFrame(cell),
                           std::string("Mondparallaxe ") + MONDPARALLAXE_VERSION, pageNumber,
                           WorksheetPageCount);
}

ClassView Session::StudyClassFiles(const std::vector<ClassFileBytes>& files,
                                   const ChartFrame& frame) const {
    return StudyClassFiles(files, frame, options_);
}

ClassView Session::StudyClassFiles(const std::vector<ClassFileBytes>& files,
                                   const ChartFrame& frame, const SessionOptions& options) const {
    // A member with photos goes through ClassPhotoSet; any other member is read from its bytes as
    // a measurement file under its shown name.
    std::vector<ClassFileInput> inputs;
    for (const ClassFileBytes& f : files)
        inputs.push_back(f.photos ? ClassPhotoSet(*f.photos, f.shownName)
                                  : ClassFileInput{f.shownName, f.bytes,
                                                   ReadMeasurementText(f.bytes, f.shownName)});
    ClassView view;
    // Without a chosen frame, the equinox of date goes in, with a flag saying none was chosen;
    // without a chosen error, 0 goes in.
    view.study = StudyClass(inputs, options.frame.value_or(Equinox::OfDate),
                            options.frame.has_value(), options.measurementErrorDeg.value_or(0));
    view.chart = ClassChart(view.study, options.look, frame);
    // The class table always uses the default format.
    view.table = ClassTable(view.study, WorksheetFormat{});
    return view;
}

DrawingList Session::ClassWorksheetPage(const ClassStudy& study, const ChartLook& look,
                                        const TextCell& cell) const {
    // Uses none of the session's state; the study and the look come only from the arguments.
    return ClassPage(study, look, A4LandscapeFrame(cell),
                     std::string("Mondparallaxe ") + MONDPARALLAXE_VERSION);
}
