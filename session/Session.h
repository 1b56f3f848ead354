// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One user's session, for the window and the page alike: what it holds and
// every action on it. It reads, writes, shows and asks nothing itself: a
// shell hands in texts and bytes and decides where what comes out goes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "charts/DrawingList.h"
#include "photo/Photo.h"
#include "session/FormTexts.h"
#include "study/ClassFit.h"
#include "study/Observation.h"
#include "study/Outcome.h"
#include "study/Study.h"
#include "study/Worksheet.h"

enum class SessionChart { Moon, Effect };
enum class SessionTable { MoonTrack, Effect };  // "Mondbahn.csv", "Parallaxe-Effekt.csv"
/// Where a notice is shown: below the headings of the next dialogue, or at
/// the foot of the next chart.
enum class NextScreen { Dialogue, Chart };

/// The choices a study is made with; they stay with it.
struct SessionOptions {
    ChartLook look;
    /// The equinox of every observation studied, over a file's or a form's; none: theirs.
    std::optional<Equinox> frame;
    /// The error of each measured coordinate (degrees); none: the observation's.
    std::optional<long double> measurementErrorDeg;
};

/// Both charts of the current study laid out for one frame. layout changes
/// whenever they are laid out anew, so a shell can keep their pixels beside them.
struct SessionCharts {
    ChartFrame frame;
    DrawingList moon, effect;
    uint64_t layout = 0;
};

/// One member of a class as a shell hands it in: a measurement file's bytes
/// and its name as shown, or, where photos is given, one student's photos of
/// the night (measured by MeasurePhoto) under that name.
struct ClassFileBytes {
    std::string bytes, shownName;
    std::optional<std::vector<PhotoMeasurement>> photos = std::nullopt;
};
/// A class's files studied together: each file's distance and each night's
/// joint one, the class chart for a frame and the table Klasse.csv.
struct ClassView {
    ClassStudy study;
    DrawingList chart;
    std::string table;
};

/// One student's photos of a night as a member of the class: the observation
/// of the photos that gave a position (ObservationFromPhotos), weighted by
/// the photos' own uncertainty (their quadratic mean); a set that gives no
/// observation keeps the reason. The same photos twice are the same member.
ClassFileInput ClassPhotoSet(const std::vector<PhotoMeasurement>& photos,
                             const std::string& shownName);

/// Photos chosen for a class, each student's photos of a night one member:
/// measured photos from one site (within MostPhotoSiteSpreadDeg) whose
/// instants follow each other within NightGapHours are one set, named by
/// its first and last photo; a photo without a position is a member of its
/// own that keeps its reason. In the order of each set's first photo.
std::vector<ClassFileBytes> ClassPhotoSets(const std::vector<PhotoMeasurement>& photos);

/// "Mondbahn" or "Parallaxe-Effekt", the names the export and the page use.
std::optional<SessionTable> TableNamed(const std::string& name);

class Session {
public:
    /// Offers the shipped observation; nothing studied yet.
    Session();

    // What the session holds.
    /// The observation the next dialogue or form offers: the last answers,
    /// accepted or not, with their texts as typed.
    const Observation& Offered() const { return offered_; }
    FormTexts LastAnswers() const { return TextsOf(offered_); }
    /// The study of the last accepted observation; none before the first.
    const Study* CurrentStudy() const { return study_ ? &*study_ : nullptr; }
    bool HasStudy() const { return study_.has_value(); }
    const SessionOptions& Options() const { return options_; }
    const ChartLook& Look() const { return options_.look; }
    /// The chart to show now.
    SessionChart ShownChart() const { return shown_; }
    /// What to tell on the next screen of that kind; "" when nothing.
    const std::string& Notice(NextScreen screen) const;

    // Settings and answers.
    /// Keeps the answers to offer next, with the options' frame and error.
    void Offer(const Observation& answers);
    void SetOptions(const SessionOptions& options);
    void SetLook(const ChartLook& look);
    /// Sets the notice for the next screen of that kind, replacing one there.
    void Note(NextScreen screen, std::string text);
    /// The notice, cleared: it is shown once.
    std::string TakeNotice(NextScreen screen);

    // Ways in: each studies one observation. On success the study, its
    // options and its observation replace the last ones, and the moon chart
    // is shown first; on failure everything stays and the message says why.
    Outcome StudyObservation(const Observation& o, const SessionOptions& options);
    /// The form's texts, checked as the dialogue checks each answer.
    Outcome StudyForm(const FormTexts& texts, const SessionOptions& options);
    /// A measurement file's bytes; shownName is the file's name as the
    /// messages quote it, never a place to write.
    Outcome StudyMeasurementFile(const std::string& bytes, const std::string& shownName,
                                 const SessionOptions& options);
    /// Photos the shell decoded and measured (MeasurePhoto): the observation
    /// of those that gave a position (ObservationFromPhotos), with the
    /// photos' own measurement error unless the options name one. The
    /// photos are kept, for their views, until another observation is studied.
    Outcome StudyPhotos(const std::vector<PhotoMeasurement>& photos, const SessionOptions& options);
    /// The photos of the current study; empty when it did not come from photos.
    const std::vector<PhotoMeasurement>& Photos() const { return photos_; }

    // The charts.
    void ShowChart(SessionChart chart) { shown_ = chart; }
    void ShowOtherChart();
    /// The chart laid out for the frame; none without a study.
    std::optional<DrawingList> Chart(SessionChart chart, const ChartFrame& frame) const;
    /// Both charts for the frame, laid out again only when the study, the
    /// look or the frame changed since the last call: a key only shows.
    const SessionCharts& Charts(const ChartFrame& frame);

    // What leaves the session, as bytes or lists; the shell decides where.
    /// The observation studied last as a measurement file (the shipped one
    /// before any), read back bit for bit the same.
    std::string MeasurementFileText() const;
    /// The table as the export writes it (decimal comma unless format says
    /// otherwise); "" without a study.
    std::string Table(SessionTable table, const WorksheetFormat& format = {}) const;
    /// The chart as a printed worksheet page (A4 landscape, a head to fill
    /// in, the observation, the chart, a foot), page pageNumber of two.
    std::optional<DrawingList> WorksheetPage(SessionChart chart, const TextCell& cell,
                                             int pageNumber) const;

    // A class's files, beside the study above, which stays as it is.
    /// The files read as measurement files and studied together with the
    /// options' frame and error; a file that cannot be read or is a copy of
    /// an earlier one keeps its reason.
    ClassView StudyClassFiles(const std::vector<ClassFileBytes>& files,
                              const ChartFrame& frame) const;
    /// The same with the options given (the page's boxes) instead of the session's.
    ClassView StudyClassFiles(const std::vector<ClassFileBytes>& files, const ChartFrame& frame,
                              const SessionOptions& options) const;
    /// The class chart as a printed page, as Klasse.pdf has it: A4 landscape,
    /// a head with "Klasse:" and "Datum:", the chart, a foot with the program.
    DrawingList ClassWorksheetPage(const ClassStudy& study, const ChartLook& look,
                                   const TextCell& cell) const;

private:
    Outcome Accept(Observation o, const SessionOptions& options);
    Observation Applied(Observation o, const SessionOptions& options) const;

    Observation offered_;
    std::optional<Study> study_;
    std::vector<PhotoMeasurement> photos_;
    SessionOptions options_;
    SessionChart shown_ = SessionChart::Moon;
    std::string dialogueNotice_, chartNotice_;
    SessionCharts charts_;
    bool chartsValid_ = false;
};
