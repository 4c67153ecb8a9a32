// The control unit on the authored DVD-Video volumes: opening, the navigator's events
// as the owner sees them, DVD commands, preferences through the state cache, the post-
// decoder transforms and the overlay choice, and damaged volumes.

#include <gtest/gtest.h>

#include <cstdio>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <iostream>

#include "app/platform/optical_drives.h"
#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "playback/control_unit/control_unit.h"
#include "playback/discs/disc_ejector.h"
#include "playback/dvd/dvd_types.h"
#include "playback/graph/basic_video.h"
#include "playback/graph/filter_graph.h"
#include "tests/playback/control_unit/cu_test_support.h"
#include "tests/support/test_environment.h"

using namespace cu_test;

namespace {

// The macro is joined to "/" by the preprocessor, so BMD_DVD_FIXTURES_DIR has to be defined as a
// quoted string literal. The name is read as Latin-1.
QString Volume(const char* name) {
    return QStringLiteral(BMD_DVD_FIXTURES_DIR "/") + QString::fromLatin1(name);
}

QString MainIfo() {
    return Volume("main/DISC/VIDEO_TS/VIDEO_TS.IFO");
}

// Stands in for the user at the warning prompt: it replies at once with whatever the test put in
// answer and keeps the message ids in the order they were asked.
class RecordingWarning final : public IWarningPrompt {
public:
    WarningAnswer ShowWarning(const WarningRequest& request) override {
        shown.push_back(request.messageId);
        return answer;
    }
    // Nothing clears this between opens, so a test that opens several times compares the running
    // total.
    std::vector<int> shown;
    WarningAnswer answer;
};

class ControlUnitDvd : public ::testing::Test {
protected:
    // The settings are cleared before each test, so a language, parental level or transform
    // written by one test can't steer the next. Tests write their own settings after this and
    // before the open or play that reads them.
    void SetUp() override {
        test_env::ClearSettings();
        rig.Unit().SetWarningPrompt(&warning);
    }
    CBmdControlUnit& Unit() { return rig.Unit(); }

    // Opens the volume and waits for EV_DVD_OPENED.
    bool Open(const QString& path) {
        // An EV_DVD_OPENED left from an earlier open would satisfy the wait at once, so the log is
        // emptied first. An index into the log taken before this call is therefore meaningless
        // after it.
        rig.events.clear();
        Unit().OpenPath(path);
        return rig.WaitForEvent(EV_DVD_OPENED);
    }
    // Opens the main volume and plays it into its menu.
    bool OpenToMenu() {
        // The domain event alone isn't enough to go on: the buttons can be used only once the menu
        // has reached its still, which stillWithButtons tells. Tests that press a button straight
        // after this call depend on that second wait.
        if (!Open(MainIfo()))
            return false;
        Unit().Play();
        return WaitForEventWith(EV_DVD_DOMAIN, DVD_DOMAIN_VIDEO_MANAGER_MENU) &&
               PumpUntil([&] { return Unit().stillWithButtons.load(); });
    }
    // From the menu into title 1 with its first button.
    bool PlayTitleOne() {
        // No button is chosen first: the menu comes up with its first button selected, and that
        // one leads to title 1. Both waits search the whole log, which Open has emptied, so the
        // order of the two events doesn't matter.
        if (!OpenToMenu())
            return false;
        Unit().ButtonActivate();
        return WaitForEventWith(EV_DVD_TITLE, 1) &&
               WaitForEventWith(EV_DVD_DOMAIN, DVD_DOMAIN_TITLE);
    }
    // Asks the state cache for the chapter at this moment and doesn't wait. The result is 0 if the
    // cache fills nothing in.
    int32_t ShownChapter() {
        int32_t title = 0, chapter = 0;
        uint32_t time = 0;
        Unit().DvdStateCache().GetLocation(&title, &chapter, &time);
        return chapter;
    }
    // Pumps until an event with this code and parameter stands at index from or later. To wait for
    // the effect of a command, take rig.events.size() before giving it and pass that as from;
    // otherwise an older event of the same kind ends the wait. The log is searched again on each
    // round, so an event that came before the wait began is found too.
    bool WaitForEventWith(uint32_t code, intptr_t param, size_t from = 0) {
        return PumpUntil([&] {
            for (size_t i = from; i < rig.events.size(); ++i)
                if (rig.events[i].code == code && rig.events[i].param == param)
                    return true;
            return false;
        });
    }
    // Compares only the beginning, since many status texts end in a number or in the navigator's
    // own wording.
    bool WaitForTextStarting(const QString& start, size_t from = 0) {
        return PumpUntil([&] {
            for (size_t i = from; i < rig.events.size(); ++i)
                if (rig.events[i].code == EV_STATUS_TEXT && rig.events[i].text.startsWith(start))
                    return true;
            return false;
        });
    }
    // Leaves out the texts that begin with "Non-Error", so a test can look at the outcome of its
    // commands without them.
    std::vector<QString> TextsFrom(size_t from) const {
        std::vector<QString> texts;
        for (size_t i = from; i < rig.events.size(); ++i)
            if (rig.events[i].code == EV_STATUS_TEXT &&
                !rig.events[i].text.startsWith(QLatin1String("Non-Error")))
                texts.push_back(rig.events[i].text);
        return texts;
    }
    // The graph is used without a null check, so call this only after an open that succeeded. The
    // name must match exactly, including case.
    bool HasFilter(const char* name) const {
        for (const auto& f : rig.unit->Graph()->EnumFilters())
            if (f->Name() == QLatin1String(name))
                return true;
        return false;
    }

    // GoogleTest builds a new fixture object for each test, so no unit, event log or message box
    // list is shared between tests.
    ControlUnitRig rig;
    RecordingWarning warning;
};

TEST_F(ControlUnitDvd, opensAVolumeWithItsPictureSizeAndPlaysIntoTheMenu) {
    ASSERT_TRUE(Open(MainIfo()));
    // The wait returns with the opened event as the last one in the log. Its size is read here,
    // before any further pumping adds events behind it.
    const RaisedEvent& opened = rig.events.back();
    EXPECT_EQ(opened.size[0], 720);
    EXPECT_EQ(opened.size[1], 480);
    EXPECT_EQ(Unit().MediaName(), QString("DVD"));
    EXPECT_TRUE(Unit().HasEventThread());
    EXPECT_TRUE(rig.boxes.shown.empty());
    EXPECT_EQ(rig.separateWindow.Widget()->windowTitle(), QString("BrenloDVD Player - DVD"));
    // The builder decodes no closed captions: the open goes on with the render status.
    EXPECT_TRUE(WaitForTextStarting("* The video decoder doesn't produce closed caption data\r\n"));

    Unit().Play();
    ASSERT_TRUE(rig.WaitForEvent(EV_PLAYING));
    // The lambda runs only if the assertion fails. It then prints the whole log, one
    // "code:parameter text" line per event, which shows how far the start of playback got.
    ASSERT_TRUE(WaitForEventWith(EV_DVD_DOMAIN, DVD_DOMAIN_VIDEO_MANAGER_MENU)) << [&] {
        std::string all;
        for (const auto& e : rig.events)
            all += std::to_string(e.code) + ":" + std::to_string(e.param) + " " +
                   e.text.toStdString() + "\n";
        return all;
    }();
    // The parameter is the number of buttons: the main menu has three.
    EXPECT_TRUE(WaitForEventWith(EV_DVD_BUTTONS, 3));
    EXPECT_TRUE(WaitForTextStarting("EC_DVD_DOMAIN_CHANGE: DVD_DOMAIN_VideoManagerMenu"));
    EXPECT_TRUE(WaitForTextStarting("Title (0) Parental Level"));
    EXPECT_EQ(Unit().GetDvdDomain(), DVD_DOMAIN_VIDEO_MANAGER_MENU);

    // Optional: with the environment variable set to a file name, the menu is also saved as a
    // picture for a person to look at. Without it the test does nothing more here, and no check
    // depends on the picture.
    if (const char* dump = std::getenv("BMD_DVD_SCREENSHOT")) {
        rig.Bind();
        PumpFor(1500);
        rig.mainWindow.Grab().save(QString::fromLocal8Bit(dump));
    }
}

TEST_F(ControlUnitDvd, anEmptyPathFindsTheVolumeInAFedDrive) {
    const QString root = Volume("main/DISC");
    // The second argument is one line in the layout of Linux's mountinfo: the fifth field is the
    // mount point, and after the lone dash come the file system type and the device. The drive
    // /dev/sr0 is thus found mounted at root, which is the path the search must return.
    CFixedOpticalDrives drives({"/dev/sr0"}, "36 25 11:0 / " + root + " ro - udf /dev/sr0 ro\n");
    Unit().SetOpticalDrives(&drives);
    EXPECT_EQ(Unit().FindFirstDvdDrive(), root);
    rig.events.clear();
    Unit().OpenDvd(QString());
    ASSERT_TRUE(rig.WaitForEvent(EV_DVD_OPENED));
    Unit().Play();
    EXPECT_TRUE(WaitForEventWith(EV_DVD_DOMAIN, DVD_DOMAIN_VIDEO_MANAGER_MENU));
    // The drives object is local to the test while the unit lives on in the fixture, so the unit
    // must let go of the pointer before the object is destroyed.
    Unit().SetOpticalDrives(nullptr);
}

TEST_F(ControlUnitDvd, ejectClosesTheOpenDiscThenOpensItsDrivesTray) {
    // Records the request in place of moving a real tray.
    struct RecordingEjector final : IDiscEjector {
        int Eject(const EjectTarget& target) override {
            targets.push_back(target);
            return 1;
        }
        std::vector<EjectTarget> targets;
    } ejector;
    const QString root = Volume("main/DISC");
    CFixedOpticalDrives drives({"/dev/sr0"}, "36 25 11:0 / " + root + " ro - udf /dev/sr0 ro\n");
    Unit().SetOpticalDrives(&drives);
    Unit().SetDiscEjector(&ejector);
    // The volume is opened by its file path, not by its drive. The unit has to work out from the
    // mount table that this path lies under root and so belongs to /dev/sr0.
    ASSERT_TRUE(Open(MainIfo()));
    Unit().EjectDisc();
    // There is no pumping between the eject and these checks, so the close has to be complete,
    // with its event already raised, when EjectDisc returns.
    EXPECT_EQ(Unit().Graph(), nullptr);
    EXPECT_EQ(rig.Count(EV_CLOSED), 1u);
    ASSERT_EQ(ejector.targets.size(), 1u);
    EXPECT_EQ(ejector.targets[0].device, QString("/dev/sr0"));
    EXPECT_EQ(ejector.targets[0].mountPoint, root);
    Unit().SetOpticalDrives(nullptr);
}

TEST_F(ControlUnitDvd, previousInTheSecondChapterGoesBackToTheFirst) {
    ASSERT_TRUE(PlayTitleOne());
    // A busy machine may show the second chapter already: the steps count from the
    // chapter on screen.
    const int32_t shown = ShownChapter();
    ASSERT_TRUE(shown == 1 || shown == 2) << shown;
    // The start of the title may already have logged a chapter 1 event, so only events after this
    // point count. From chapter 1 the test steps to 2 and back; if 2 is already showing, the step
    // forward is skipped.
    size_t from = rig.events.size();
    if (shown == 1) {
        Unit().Next();
        ASSERT_TRUE(WaitForEventWith(EV_DVD_CHAPTER, 2, from));
        from = rig.events.size();
    }
    Unit().Previous();
    EXPECT_TRUE(WaitForEventWith(EV_DVD_CHAPTER, 1, from));
}

TEST_F(ControlUnitDvd, tracksAreNamedFromTheDiscsLanguages) {
    ASSERT_TRUE(PlayTitleOne());
    CDvdStateCache cache = Unit().DvdStateCache();
    const QStringList audio = cache.GetAudioNames();
    EXPECT_EQ(audio.value(0), QString("English"));
    EXPECT_EQ(audio.value(1), QString("French"));
    // QStringList::value gives an empty string for an index past the end, so this holds if there
    // is no third track and can't read out of range.
    EXPECT_TRUE(audio.value(2).isEmpty());
    const QStringList subtitles = cache.GetSubtitleNames();
    EXPECT_EQ(subtitles.value(0), QString("German"));
    EXPECT_EQ(subtitles.value(1), QString("English"));
    EXPECT_FALSE(cache.IsBuildingNames());
}

// A language setting and the zero-based audio stream it must select. The main volume has English
// as stream 0 and French as stream 1.
struct AudioPreferenceCase {
    const char* preference;
    int32_t stream;
};

class ControlUnitDvdAudio : public ControlUnitDvd,
                            public ::testing::WithParamInterface<AudioPreferenceCase> {};

TEST_P(ControlUnitDvdAudio, thePreferredAudioIsAppliedWhenTheFirstTitleStarts) {
    // Written before the disc is opened, so the preference is in place when title 1 starts.
    WriteSettingString(settings::kAudioLanguage.name, QString::fromLatin1(GetParam().preference));
    ASSERT_TRUE(PlayTitleOne());
    CDvdStateCache cache = Unit().DvdStateCache();
    // Starting at -1 matters for the disc default case, which expects stream 0: a variable that
    // began at 0 would pass even if the cache never filled it in.
    int32_t count = 0, current = -1;
    // Polled because the stream may change a little after the title's events have arrived. On
    // failure the message shows the value of the last poll.
    EXPECT_TRUE(PumpUntil([&] {
        cache.GetAudio(&count, &current);
        return current == GetParam().stream;
    })) << "current "
        << current;
    EXPECT_EQ(count, 2);
}

// The generator is needed because test names may hold only letters, digits and underscores, and
// the setting "DVD Disc Default" has spaces. The names must also differ, which the two stream
// numbers ensure.
INSTANTIATE_TEST_SUITE_P(Preferences, ControlUnitDvdAudio,
                         ::testing::Values(AudioPreferenceCase{"French", 1},
                                           AudioPreferenceCase{"DVD Disc Default", 0}),
                         [](const ::testing::TestParamInfo<AudioPreferenceCase>& info) {
                             return std::string(info.param.stream == 1 ? "French" : "DiscDefault");
                         });

TEST_F(ControlUnitDvd, thePreferredSubtitleIsShownWhenTheFirstTitleStarts) {
    // English is the second subtitle on the main volume, after German, hence the wait for stream 1
    // below.
    WriteSettingString(settings::kSubTitleLanguage.name, "English");
    WriteSettingInt(settings::kSubtitleDisplay.name, 0);
    ASSERT_TRUE(PlayTitleOne());
    CDvdStateCache cache = Unit().DvdStateCache();
    int32_t count = 0, current = -1;
    bool displayed = false;
    EXPECT_TRUE(PumpUntil([&] {
        cache.GetSubpicture(&count, &current, &displayed);
        // Both conditions must hold in the same poll: the stream can be selected while its
        // subtitles are still hidden.
        return current == 1 && displayed;
    })) << "current "
        << current << " displayed " << displayed;
    EXPECT_FALSE(Unit().subtitlePending);
    EXPECT_EQ(cache.CurrentSubtitleName(), QString("English"));
}

TEST_F(ControlUnitDvd, aTitleAboveTheParentalLevelEndsInTheLowLevelMessage) {
    // Level 1 (the default); the volume's title 2 may be watched from level 7 on.
    ASSERT_TRUE(Open(Volume("parental/DISC/VIDEO_TS/VIDEO_TS.IFO")));
    Unit().Play();
    ASSERT_TRUE(WaitForEventWith(EV_DVD_DOMAIN, DVD_DOMAIN_VIDEO_MANAGER_MENU));
    ASSERT_TRUE(PumpUntil([&] { return Unit().stillWithButtons.load(); }));
    const size_t from = rig.events.size();
    // One step down goes from the first button to the second, which asks for title 2. The refusal
    // arrives as EV_FAILED with message 700; an error code the unit doesn't know gives 701
    // instead.
    Unit().ButtonDown();
    Unit().ButtonActivate();
    ASSERT_TRUE(WaitForEventWith(EV_FAILED, 700, from));
    EXPECT_TRUE(WaitForTextStarting("EC_DVD_ERROR - DVD_ERROR_LowParentalLevel", from));
}

// Play gives the navigator the setting's level 3; the setting is back at 1 right after:
// each domain change from then on says so and is treated as an unknown domain.
TEST_F(ControlUnitDvd, aPlayerLevelOtherThanTheSettingsOneIsReportedAtEveryDomainChange) {
    const auto& level = settings::kParentalLevel;
    // The setting's own scrambled flag goes along with the value, so that it is stored in the form
    // in which this setting is read back.
    ASSERT_TRUE(WriteSettingInt(level.name, 3, level.scrambled));
    ASSERT_TRUE(Open(MainIfo()));
    Unit().Play();
    ASSERT_TRUE(WriteSettingInt(level.name, 1, level.scrambled));
    ASSERT_TRUE(WaitForEventWith(EV_DVD_DOMAIN, DVD_DOMAIN_VIDEO_MANAGER_MENU));
    // Counts over the whole log, with each match adding 1, so that the number can be set against
    // the number of mismatch events.
    const auto unknownDomains = [&] {
        size_t count = 0;
        for (const RaisedEvent& e : rig.events)
            count += e.code == EV_STATUS_TEXT &&
                     e.text == QStringLiteral("EC_DVD_DOMAIN_CHANGE: Unknown Domain");
        return count;
    };
    // The text follows its event.
    ASSERT_TRUE(PumpUntil([&] {
        return rig.Count(EV_PARENTAL_MISMATCH) > 0 &&
               unknownDomains() == rig.Count(EV_PARENTAL_MISMATCH);
    }));
    // With a mismatch the ordinary domain text must not appear at all, although EV_DVD_DOMAIN is
    // still raised with the real domain, as the wait above shows.
    for (const RaisedEvent& e : rig.events) {
        if (e.code == EV_PARENTAL_MISMATCH)
            EXPECT_EQ(e.param, 1) << "the setting's value";
        if (e.code == EV_STATUS_TEXT)
            EXPECT_NE(e.text, QStringLiteral("EC_DVD_DOMAIN_CHANGE: DVD_DOMAIN_VideoManagerMenu"));
    }
}

TEST_F(ControlUnitDvd, aOneAngleTitleRefusesAnotherAngle) {
    ASSERT_TRUE(PlayTitleOne());
    CDvdStateCache cache = Unit().DvdStateCache();
    int32_t count = 0, current = 0;
    // Angles are numbered from 1, unlike audio and subtitle streams, so a title with a single
    // angle reports count 1 and current 1.
    ASSERT_EQ(cache.GetAngle(&count, &current), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(current, 1);
    EXPECT_TRUE(dvdresult::Failed(cache.SetAngle(2)));
    // Read again to make sure the refused call didn't change the angle on its way to failing.
    cache.GetAngle(&count, &current);
    EXPECT_EQ(current, 1);
}

TEST_F(ControlUnitDvd, aDiscWhoseFilesGoWhilePlayingEndsWithoutACrash) {
    // The test empties the disc's files, so it works on a temporary copy and leaves the shared
    // volume whole for the other tests.
    QTemporaryDir copy;
    ASSERT_TRUE(copy.isValid());
    const QString from = Volume("main/DISC/VIDEO_TS");
    ASSERT_TRUE(QDir().mkpath(copy.path() + "/VIDEO_TS"));
    for (const QString& name : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(from + "/" + name, copy.path() + "/VIDEO_TS/" + name));
    ASSERT_TRUE(Open(copy.path() + "/VIDEO_TS/VIDEO_TS.IFO"));
    Unit().Play();
    ASSERT_TRUE(WaitForEventWith(EV_DVD_DOMAIN, DVD_DOMAIN_VIDEO_MANAGER_MENU));
    ASSERT_TRUE(PumpUntil([&] { return Unit().stillWithButtons.load(); }));
    // The disc goes: every title file is emptied under the reader.
    for (const QString& name : QDir(copy.path() + "/VIDEO_TS").entryList({"VTS_*"}, QDir::Files))
        QFile(copy.path() + "/VIDEO_TS/" + name).resize(0);
    const size_t before = rig.events.size();
    Unit().ButtonActivate();
    // The navigator gives up the title it cannot read: playback stops (or fails).
    EXPECT_TRUE(PumpUntil([&] {
        for (size_t i = before; i < rig.events.size(); ++i)
            if (rig.events[i].code == EV_DVD_PLAYBACK_STOPPED || rig.events[i].code == EV_FAILED)
                return true;
        return false;
    }));
    Unit().Close(true);
    EXPECT_EQ(Unit().Graph(), nullptr);
}

TEST_F(ControlUnitDvd, buttonsWorkOnlyWhileTheGraphRuns) {
    ASSERT_TRUE(OpenToMenu());
    Unit().Pause();
    ASSERT_TRUE(rig.WaitForEvent(EV_PAUSED));
    const size_t from = rig.events.size();
    // Both ways of pressing a button, by command and by position, are tried while paused. After a
    // while the domain must still be the menu, so neither press had an effect.
    Unit().ButtonActivate();
    Unit().ActivateButtonAt(300, 170);
    PumpFor(1500);
    EXPECT_EQ(Unit().GetDvdDomain(), DVD_DOMAIN_VIDEO_MANAGER_MENU);
    Unit().Play();
    // The buttons are ignored until the graph runs again, so the test waits for that before
    // pressing.
    ASSERT_TRUE(PumpUntil([&] { return Unit().IsRunning(); }));
    Unit().ButtonDown();  // to "Play title 2"
    Unit().ButtonActivate();
    // Title 2 also shows that the presses made during the pause weren't kept for later: a stored
    // one would have started title 1 from the first button.
    EXPECT_TRUE(WaitForEventWith(EV_DVD_TITLE, 2, from));
}

namespace {

// The picture on screen as the renderer hands it out; empty when there is none yet.
QByteArray ShownPicture(CBmdControlUnit& unit) {
    CBasicVideo* video = unit.Graph() ? unit.Graph()->BasicVideo() : nullptr;
    int32_t size = 0;
    if (!video || FAILED(video->GetCurrentImage(&size, nullptr)) || size <= 0)
        return {};
    QByteArray dib(size, '\0');
    if (FAILED(video->GetCurrentImage(&size, reinterpret_cast<uint8_t*>(dib.data()))))
        return {};
    dib.truncate(size);
    return dib;
}

}  // namespace

TEST_F(ControlUnitDvd, theWideTitlePlaysOnThroughItsFourSecondsThenItsEndCallsTheMenu) {
    ASSERT_TRUE(OpenToMenu());
    const size_t from = rig.events.size();
    Unit().ButtonDown();  // to "Play title 2 (16x9)"
    Unit().ButtonActivate();
    ASSERT_TRUE(WaitForEventWith(EV_DVD_TITLE, 2, from));
    ASSERT_TRUE(WaitForEventWith(EV_DVD_DOMAIN, DVD_DOMAIN_TITLE, from));
    CBasicVideo* video = Unit().Graph()->BasicVideo();
    ASSERT_NE(video, nullptr);
    // The title's pictures come in the menu's 720x480, with wider pixels.
    int32_t x = 0, y = 0;
    // The first pictures after the jump may still be the menu's, so the ratio is polled until it
    // becomes 16:9.
    ASSERT_TRUE(PumpUntil([&] {
        return SUCCEEDED(video->GetPictureAspectRatio(&x, &y)) && x == 16 && y == 9;
    })) << x
        << ":" << y;
    // Its pictures follow one another (each carries its own time stamp) ...
    QByteArray first;
    ASSERT_TRUE(PumpUntil([&] {
        first = ShownPicture(Unit());
        return !first.isEmpty();
    }));
    // A difference in the picture's bytes is the proof of movement: a renderer stuck on its first
    // picture would return the same bytes on each poll.
    EXPECT_TRUE(PumpUntil([&] {
        const QByteArray now = ShownPicture(Unit());
        return !now.isEmpty() && now != first;
    })) << DescribeGraph(Unit());
    // ... and the title's time moves.
    EXPECT_TRUE(PumpUntil([&] {
        int32_t title = 0, chapter = 0;
        uint32_t time = 0;
        Unit().DvdStateCache().GetLocation(&title, &chapter, &time);
        // The title number is checked together with the time, so that a location left over from
        // before title 2 can't pass.
        return title == 2 && time != 0;
    })) << DescribeGraph(Unit());
    // The disc's post command of the title calls the manager's menu again.
    const size_t played = rig.events.size();
    EXPECT_TRUE(WaitForEventWith(EV_DVD_DOMAIN, DVD_DOMAIN_VIDEO_MANAGER_MENU, played));
}

TEST_F(ControlUnitDvd, aMenuTheDiscLacksReportsItsLabelAndTheNavigatorsText) {
    ASSERT_TRUE(Open(Volume("pal/DISC/VIDEO_TS/VIDEO_TS.IFO")));
    Unit().Play();
    ASSERT_TRUE(WaitForEventWith(EV_DVD_DOMAIN, DVD_DOMAIN_TITLE));
    // Pairs each menu command, as a pointer to member function, with the label its failure text
    // starts with.
    struct MenuCase {
        void (CBmdControlUnit::*show)();
        const char* label;
    };
    for (const MenuCase& c :
         {MenuCase{&CBmdControlUnit::ShowRootMenu, "MenuCall(DVD_MENU_Root) "},
          MenuCase{&CBmdControlUnit::ShowTitleMenu, "MenuCall(DVD_MENU_Title) "},
          MenuCase{&CBmdControlUnit::ShowSubpictureMenu, "MenuCall(DVD_MENU_Subpicture) "},
          MenuCase{&CBmdControlUnit::ShowAudioMenu, "MenuCall(DVD_MENU_Audio) "},
          MenuCase{&CBmdControlUnit::ShowAngleMenu, "MenuCall(DVD_MENU_Angle) "},
          MenuCase{&CBmdControlUnit::ShowChapterMenu, "MenuCall(DVD_MENU_Chapter) "}}) {
        (Unit().*c.show)();
        const QString text = Unit().StatusText();
        // The label ends in a space, so the full text reads like "MenuCall(DVD_MENU_Root) : "
        // followed by the navigator's words. It is read straight after the command, without
        // pumping.
        EXPECT_TRUE(text.startsWith(QString::fromLatin1(c.label) + ": ")) << text.toStdString();
        // The 2 stands for the colon and space after the label. For the root menu the label has 24
        // characters, so a text of more than 26 proves that the navigator's explanation isn't
        // empty.
        EXPECT_GT(text.size(), qsizetype(strlen(c.label)) + 2) << c.label;
    }
}

TEST_F(ControlUnitDvd, resumeInATitleFailsAndThenTriesStillOff) {
    ASSERT_TRUE(PlayTitleOne());
    const size_t from = rig.events.size();
    Unit().ResumePlayback();
    // StillOff is the second of the two attempts, so once its text is in the log, the Resume text
    // must be there as well.
    ASSERT_TRUE(WaitForTextStarting("StillOff ", from));
    std::vector<QString> texts;
    // Other status texts can fall between the two, so only these are kept. Exactly one of each, in
    // this order, shows that neither command was repeated.
    for (const QString& t : TextsFrom(from))
        if (t.startsWith("Resume ") || t.startsWith("StillOff "))
            texts.push_back(t);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(texts[0].startsWith("Resume : "));
    EXPECT_TRUE(texts[1].startsWith("StillOff : "));
}

TEST_F(ControlUnitDvd, rootMenuFromATitleEntersTheMenuAndResumeReturns) {
    ASSERT_TRUE(PlayTitleOne());
    size_t from = rig.events.size();
    Unit().ShowTitleMenu();
    ASSERT_TRUE(WaitForEventWith(EV_DVD_DOMAIN, DVD_DOMAIN_VIDEO_MANAGER_MENU, from));
    from = rig.events.size();
    // Here the title was left through a menu call, so there is a place to return to, and the
    // resume that fails inside a title works.
    Unit().ResumePlayback();
    EXPECT_TRUE(WaitForEventWith(EV_DVD_DOMAIN, DVD_DOMAIN_TITLE, from));
}

TEST_F(ControlUnitDvd, nextInATitleGoesToTheNextChapter) {
    ASSERT_TRUE(PlayTitleOne());
    // From the chapter on screen (a busy machine may show the second already); title 1
    // has three.
    const int32_t shown = ShownChapter();
    ASSERT_TRUE(shown == 1 || shown == 2) << shown;
    const size_t from = rig.events.size();
    Unit().Next();
    // The target follows from the chapter read above: 1 leads to 2, and 2 leads to 3, which still
    // exists in this title.
    EXPECT_TRUE(WaitForEventWith(EV_DVD_CHAPTER, shown + 1, from));
}

TEST_F(ControlUnitDvd, stopDuringAScanOnlyReturnsToNormalSpeed) {
    ASSERT_TRUE(PlayTitleOne());
    Unit().FastForward();
    EXPECT_TRUE(Unit().scanning);
    size_t from = rig.events.size();
    // The first Stop only ends the scan: the flag falls during the call, the event with parameter
    // 0 follows, and the graph keeps running. It takes a second Stop, now at normal speed, to stop
    // the player.
    Unit().Stop();
    EXPECT_FALSE(Unit().scanning);
    ASSERT_TRUE(WaitForEventWith(EV_SCAN_STATE, 0, from));
    EXPECT_TRUE(Unit().IsRunning());
    from = rig.events.size();
    Unit().Stop();
    EXPECT_TRUE(rig.WaitForEvent(EV_NOT_PLAYING, from));
    EXPECT_EQ(Unit().playerState, PLAYER_STOPPED);
}

TEST_F(ControlUnitDvd, slowForwardPlaysTheTitleAtAThirdAndAgainReturnsToNormal) {
    ASSERT_TRUE(PlayTitleOne());
    size_t from = rig.events.size();
    Unit().SlowForward();
    EXPECT_TRUE(Unit().scanning);
    EXPECT_TRUE(WaitForEventWith(EV_SCAN_STATE, 1, from));
    // The rate in this text is counted in ten-thousandths of normal speed: 10000 is normal, and a
    // third of it is 3333.
    EXPECT_TRUE(WaitForTextStarting("EC_DVD_PLAYBACK_RATE_CHANGE- 3333", from));
    from = rig.events.size();
    Unit().SlowForward();
    EXPECT_FALSE(Unit().scanning);
    EXPECT_TRUE(WaitForEventWith(EV_SCAN_STATE, 0, from));
    EXPECT_TRUE(WaitForTextStarting("EC_DVD_PLAYBACK_RATE_CHANGE- 10000", from));
    EXPECT_TRUE(Unit().IsRunning());
}

TEST_F(ControlUnitDvd, theUserOperationMaskIsPolledWhileNothingHappens) {
    ASSERT_TRUE(OpenToMenu());
    ASSERT_TRUE(WaitForTextStarting("EC_DVD_VALID_UOPS_CHANGE (polled)- "));
    // The poll reports the disc's prohibited operations as they stand.
    uint32_t reported = 0;
    // Goes through all the reports and keeps the last, since the mask can change several times on
    // the way to the menu and only the newest should match the current one.
    for (const auto& e : rig.events)
        if (e.code == EV_DVD_UOPS)
            reported = uint32_t(e.param);
    EXPECT_EQ(int32_t(reported), Unit().GetDvdUops());
}

TEST_F(ControlUnitDvd, aDvdErrorWithAnUnknownCodeAsksForTheUnexpectedErrorMessage) {
    ASSERT_TRUE(OpenToMenu());
    const size_t from = rig.events.size();
    // Puts the error straight into the graph's event queue, so the handling of an unknown code can
    // be tested without a disc that causes one.
    Unit().Graph()->MediaEvent()->PostEvent(EC_DVD_ERROR, 9, 0);
    ASSERT_TRUE(WaitForEventWith(EV_FAILED, 701, from));
    EXPECT_TRUE(WaitForTextStarting("EC_DVD_ERROR - Unknown error", from));
}

TEST_F(ControlUnitDvd, aVideoTransformNamedByAnElementFactoryJoinsTheGraph) {
    WriteSettingString(settings::kPostVideoDecoderDvdTransform.name, "videobalance");
    // A name that no filter answers to must not spoil the open: it is left out, and the sound
    // device still joins the graph.
    WriteSettingString(settings::kPostAudioDecoderDvdTransform.name, "no-such-filter");
    ASSERT_TRUE(Open(MainIfo()));
    EXPECT_TRUE(HasFilter("videobalance"));
    EXPECT_FALSE(HasFilter("no-such-filter"));
    EXPECT_TRUE(HasFilter("Video Renderer"));
    EXPECT_TRUE(HasFilter("Default DirectSound Device"));
    for (const auto& f : Unit().Graph()->EnumFilters()) {
        if (f->Name() != QLatin1String("videobalance"))
            continue;
        // Being in the graph isn't enough: a filter added but never linked would be found by name
        // too. With each of its pins connected, it really sits in the video path.
        for (const CGraphPin& pin : f->EnumPins()) {
            EXPECT_TRUE(pin.IsConnected()) << pin.Name().toStdString();
        }
    }
    Unit().Play();
    EXPECT_TRUE(WaitForEventWith(EV_DVD_DOMAIN, DVD_DOMAIN_VIDEO_MANAGER_MENU));
}

TEST_F(ControlUnitDvd, withoutTheOverlayMixerTheWarningIsAskedAndCancelEndsTheOpen) {
    WriteSettingInt(settings::kDoNotUseOverlayMixer.name, 1);
    // The first value is the OK or Cancel choice, the second the tick box.
    warning.answer = {false, false};
    rig.events.clear();
    Unit().OpenPath(MainIfo());
    // The result isn't needed here: if no failure arrives, the comparison of the event codes below
    // fails.
    PumpUntil([&] { return rig.Count(EV_FAILED) > 0; });
    EXPECT_EQ(warning.shown, std::vector<int>{766});
    EXPECT_EQ(rig.boxes.Ids(), std::vector<int>{681});
    // Compares the whole log, so a cancelled open may raise this one event and no other.
    EXPECT_EQ(rig.Codes(), std::vector<uint32_t>{EV_FAILED});
    EXPECT_EQ(Unit().Graph(), nullptr);

    // OK with the box ticked: the plain renderer shows the navigator's picture, and the
    // warning is not asked again.
    warning.answer = {true, true};
    ASSERT_TRUE(Open(MainIfo()));
    EXPECT_TRUE(HasFilter("Video Renderer"));
    // The fallback given here is 1, so reading 0 proves that the tick was written to the settings.
    EXPECT_EQ(ReadSettingInt(settings::kPromptOnOverlayError.name, 1), 0);
    ASSERT_TRUE(Open(MainIfo()));
    // Two warnings in all: the cancelled open and the accepted one. The third open must go through
    // without asking.
    EXPECT_EQ(warning.shown.size(), 2u);

    if (const char* dump = std::getenv("BMD_DVD_FALLBACK_SCREENSHOT")) {
        Unit().Play();
        ASSERT_TRUE(WaitForEventWith(EV_DVD_DOMAIN, DVD_DOMAIN_VIDEO_MANAGER_MENU));
        rig.Bind();
        PumpFor(1500);
        rig.mainWindow.Grab().save(QString::fromLocal8Bit(dump));
    }
}

TEST_F(ControlUnitDvd, damagedVolumesFailWithTheDvdMessageAndLeaveNothingRunning) {
    for (const char* path :
         {"bad-ifo/DISC/VIDEO_TS/VIDEO_TS.IFO", "empty/VIDEO_TS/VIDEO_TS.IFO", "truncated.iso"}) {
        // The same unit is used for all three volumes, so both logs are emptied each time;
        // otherwise the failure of the volume before would pass for this one's. It also means that
        // a failed open must leave the unit fit for the next.
        rig.events.clear();
        rig.boxes.shown.clear();
        Unit().OpenDvd(Volume(path));
        ASSERT_TRUE(PumpUntil([&] { return rig.Count(EV_FAILED) > 0; })) << path;
        EXPECT_EQ(rig.boxes.Ids().back(), 681) << path;
        EXPECT_EQ(Unit().Graph(), nullptr) << path;
        EXPECT_FALSE(Unit().HasEventThread()) << path;
    }
}

// The seeded damaged copies (random bytes in the IFO files, with and without the same
// damage in their backups): through the unit each either fails to open with the DVD
// message, or opens and then plays into a domain or fails with an error event; none ends
// the process, and a close leaves nothing.
class ControlUnitDamagedDvd : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { test_env::ClearSettings(); }
    ControlUnitRig rig;
};

TEST_P(ControlUnitDamagedDvd, failsWithTheDvdMessageOrPlaysAndClosesCleanly) {
    char name[48];
    // The seed is padded to two digits, so 1 gives "damaged/01/DISC/VIDEO_TS/VIDEO_TS.IFO". That
    // is 37 characters and fits the buffer with room to spare.
    std::snprintf(name, sizeof name, "damaged/%02d/DISC/VIDEO_TS/VIDEO_TS.IFO", GetParam());
    CBmdControlUnit& unit = rig.Unit();
    unit.OpenDvd(Volume(name));
    ASSERT_TRUE(PumpUntil([&] { return rig.Count(EV_FAILED) > 0 || rig.Count(EV_DVD_OPENED) > 0; }))
        << name << ": neither opened nor failed";
    if (rig.Count(EV_FAILED) > 0) {
        // This must be an ASSERT: the next line calls back(), which is undefined on an empty list.
        ASSERT_FALSE(rig.boxes.Ids().empty()) << name;
        EXPECT_EQ(rig.boxes.Ids().back(), 681) << name;
        EXPECT_EQ(unit.Graph(), nullptr) << name;
        EXPECT_FALSE(unit.HasEventThread()) << name;
        // The property goes into GoogleTest's report file, where it shows which copies were
        // refused and which played. It doesn't affect the result.
        RecordProperty("outcome", "refused");
        return;
    }
    unit.Play();
    // Allows much longer than the default wait, as the navigator may have to work through damaged
    // data before it reaches a domain or gives up.
    EXPECT_TRUE(
        PumpUntil([&] { return rig.Count(EV_DVD_DOMAIN) > 0 || rig.Count(EV_FAILED) > 0; }, 60000))
        << name << ": opened, then neither played nor failed";
    RecordProperty("outcome", rig.Count(EV_FAILED) > 0 ? "error event" : "plays");
    unit.Close(true);
    EXPECT_EQ(unit.Graph(), nullptr) << name;
    EXPECT_FALSE(unit.HasEventThread()) << name;
}

// The end of Range is exclusive, so this runs the seeds 1 to 20.
INSTANTIATE_TEST_SUITE_P(Seeds, ControlUnitDamagedDvd, ::testing::Range(1, 21));

TEST_F(ControlUnitDvd, aMissingTitleVobEndsInAnErrorEventNotACrash) {
    rig.events.clear();
    Unit().OpenDvd(Volume("missing-vob/DISC/VIDEO_TS/VIDEO_TS.IFO"));
    // Both outcomes are accepted: the volume may be refused at the open, in which case an error
    // event must be there, or it may open and show its menu.
    if (!rig.WaitForEvent(EV_DVD_OPENED, 0, 5000)) {
        EXPECT_GT(rig.Count(EV_FAILED), 0u);
        return;
    }
    Unit().Play();
    ASSERT_TRUE(WaitForEventWith(EV_DVD_DOMAIN, DVD_DOMAIN_VIDEO_MANAGER_MENU));
    ASSERT_TRUE(PumpUntil([&] { return Unit().stillWithButtons.load(); }));
    Unit().ButtonActivate();  // title 1, whose VOB is gone
    // A fixed time and not a wait for an event, because no particular event is demanded. The test
    // is that the process lives through the attempt and that the close still takes the graph down.
    PumpFor(3000);
    Unit().Close(true);
    EXPECT_EQ(Unit().Graph(), nullptr);
}

TEST(ControlUnitDvdRenderStatus, formatsFailedStreamsAndVolumeFaults) {
    dvd::RenderStatus status;
    status.streams = 5;
    status.failedStreams = 2;
    // Two flags are set to match the count of 2, and each gives its own indented line under the
    // summary.
    status.failedStreamsFlags = dvd::kFailedVideo | dvd::kFailedSubpicture;
    char text[1000];
    const int length = CBmdControlUnit::FormatRenderStatus(status, text, sizeof text);
    const char expected[] =
        "* 2 out of 5 DVD-Video streams failed to render properly\r\n"
        "    - video stream\r\n"
        "    - subpicture stream\r\n";
    EXPECT_STREQ(text, expected);
    // The returned length doesn't count the terminating zero.
    EXPECT_EQ(length, int(strlen(expected)));

    dvd::RenderStatus volume;
    // Both volume faults are set at once to show which wins: only the "invalid" line is written,
    // and the "No valid DVD-Video volume" line is left out.
    volume.volumeInvalid = volume.volumeNotFound = 1;
    volume.noClosedCaptionOutput = 1;
    volume.videoPortStatus = int32_t(0x80004005);
    CBmdControlUnit::FormatRenderStatus(volume, text, sizeof text);
    const QString lines = QString::fromLatin1(text);
    EXPECT_TRUE(lines.startsWith("* ")) << text;
    EXPECT_TRUE(lines.contains("* Specified DVD-Video volume was invalid\r\n"));
    EXPECT_FALSE(lines.contains("No valid DVD-Video volume"));
    EXPECT_TRUE(lines.endsWith("* Decoded closed caption data not rendered properly\r\n"));

    // A small buffer keeps what fits; the length is capped at the size.
    char small[10];
    // Nine characters and the terminating zero fill the ten bytes. The return value is then the
    // buffer size, 10, and not the text's length of 9, so it can't be used as an index for
    // appending.
    EXPECT_EQ(CBmdControlUnit::FormatRenderStatus(status, small, sizeof small), 10);
    EXPECT_STREQ(small, "* 2 out o");
    // Without a buffer nothing is written and the result is 0, whatever size is passed.
    EXPECT_EQ(CBmdControlUnit::FormatRenderStatus(status, nullptr, 10), 0);
}

}  // namespace
