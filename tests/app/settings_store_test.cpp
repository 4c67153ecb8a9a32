/*
 * Runs the settings functions against a real INI file and checks both what they return and what
 * lands in it. The fixture clears the settings before each test, and a separate QSettings object
 * on the same path plants or inspects values without the functions under test. When a value is
 * absent or has the wrong shape, readers return the caller's default, or false for binary data.
 * Later tests damage the file, let several processes write at once, and compare the key class with
 * the free functions.
 */
#include "app/settings/settings_store.h"
#include "app/settings/registry_key.h"
#include "app/settings/setting_names.h"
#include "app/settings/settings_location.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSettings>

namespace {

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override { test_env::ClearSettings(); }

    // What the file holds for `name`, as another reader of the file sees it.
    static QVariant Raw(const char* name) {
        QSettings raw(test_env::SettingsFile(), QSettings::IniFormat);
        return raw.value(QString::fromLatin1(name));
    }
    static void SetRaw(const char* name, const QVariant& value) {
        // The destructor of this local QSettings writes the pending value out, so the file holds
        // it before SetRaw returns.
        QSettings raw(test_env::SettingsFile(), QSettings::IniFormat);
        raw.setValue(QString::fromLatin1(name), value);
    }
};

TEST_F(SettingsStore, everyReaderGetsItsDefaultUntilTheFirstWriteCreatesTheFile) {
    EXPECT_FALSE(QFile::exists(test_env::SettingsFile()));
    EXPECT_EQ(ReadSettingInt("nScanRate", 30), 30);
    EXPECT_EQ(ReadSettingString("sCaptureFile", QStringLiteral(".")), QStringLiteral("."));
    EXPECT_EQ(ReadSettingRect("oPositionRect", {1, 2, 3, 4}), (SettingRect{1, 2, 3, 4}));
    // Four characters without a terminating zero, so the comparison below passes an explicit
    // length. A failed read must leave these bytes as they were.
    char buffer[4] = {'k', 'e', 'e', 'p'};
    int count = sizeof buffer;
    EXPECT_FALSE(ReadSettingBinary("oSystemFont", buffer, &count));
    EXPECT_EQ(QByteArray(buffer, 4), QByteArray("keep"));

    EXPECT_TRUE(WriteSettingInt("nScanRate", 45));
    EXPECT_TRUE(QFile::exists(test_env::SettingsFile()));
    EXPECT_EQ(ReadSettingInt("nScanRate", 30), 45);
}

TEST_F(SettingsStore, valuesAreStoredInTheEncodingOfTheirKind) {
    WriteSettingInt("nViewMode", -13);
    WriteSettingInt("bAutoRepeat", 1);
    WriteSettingString("sCaptureFile", QStringLiteral("/home/u/Bilder/Frame 1.bmp"));
    WriteSettingRect("oPositionRect", {10, -20, 300, 400});
    const unsigned char font[5] = {0, 1, 0xFF, 0x80, 7};
    WriteSettingBinary("oSystemFont", font, sizeof font);

    EXPECT_EQ(Raw("nViewMode"), QVariant(QStringLiteral("-13")));
    EXPECT_EQ(Raw("bAutoRepeat"), QVariant(QStringLiteral("1")));
    EXPECT_EQ(Raw("sCaptureFile"), QVariant(QStringLiteral("/home/u/Bilder/Frame 1.bmp")));
    // Four 32-bit integers, lowest byte first: 10 is 0a000000, -20 is 0xFFFFFFEC and so ecffffff,
    // 300 is 0x12C and so 2c010000, 400 is 0x190 and so 90010000.
    EXPECT_EQ(Raw("oPositionRect").toByteArray(),
              QByteArray::fromHex("0a000000ecffffff2c01000090010000"));
    EXPECT_EQ(Raw("oSystemFont").toByteArray(), QByteArray(reinterpret_cast<const char*>(font), 5));

    EXPECT_EQ(ReadSettingRect("oPositionRect"), (SettingRect{10, -20, 300, 400}));
    unsigned char back[60] = {};
    // Goes in as the room available, 60 bytes, and comes out as the number of bytes stored, 5.
    int count = sizeof back;
    ASSERT_TRUE(ReadSettingBinary("oSystemFont", back, &count));
    EXPECT_EQ(count, 5);
    EXPECT_EQ(back[2], 0xFF);
}

TEST_F(SettingsStore, integersConvertAsTheCLibraryDoes) {
    struct Case {
        const char* stored;
        int32_t expected;
    };
    // Parsing skips leading white space, takes an optional sign and digits, and stops at the first
    // other character: " -12x" gives -12 and "0x10" gives 0. Text with no number gives 0, while an
    // empty text gives the default, 77. Numbers beyond 32 bits are clamped to the nearest limit
    // instead of wrapping.
    const Case cases[] = {
        {"abc", 0},
        {"", 77},
        {" -12x", -12},
        {"+7", 7},
        {"\t42", 42},
        {"0x10", 0},
        {"- 5", 0},
        {"2147483647", INT32_MAX},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
    };
    for (const Case& c : cases) {
        SetRaw("nTimeMode", QString::fromLatin1(c.stored));
        EXPECT_EQ(ReadSettingInt("nTimeMode", 77), c.expected) << "stored \"" << c.stored << '"';
    }
}

TEST_F(SettingsStore, readersWhoseDefaultsDifferEachGetTheirOwn) {
    // Nothing stored: the settings page and the opening code see different values.
    EXPECT_EQ(ReadSettingInt(settings::kAutoPlayOnOpen.name, settings::kAutoPlayOnOpen.defaultInt),
              0);
    // The default belongs to the call, not to the name: with nothing stored, the same name gives 0
    // to the reader above and 1 to this one. Merging the two defaults would change what one of
    // them sees.
    EXPECT_EQ(ReadSettingInt(settings::kAutoPlayOnOpen.name, settings::kAutoPlayOnOpenWhenOpened),
              1);
    EXPECT_EQ(ReadSettingInt(settings::kMaintainAspectRatio.name,
                             settings::kMaintainAspectRatio.defaultInt),
              0);
    EXPECT_EQ(
        ReadSettingInt(settings::kMaintainAspectRatio.name, settings::kMaintainAspectRatioOnPage),
        1);
    EXPECT_EQ(ReadSettingInt(settings::kScanRate.name, settings::kScanRateInStatusDisplay), 10);
    EXPECT_EQ(ReadSettingString(settings::kParentalPassword.name,
                                QString::fromLatin1(settings::kParentalPassword.defaultText), true),
              QStringLiteral("Kelp482"));
}

TEST_F(SettingsStore, theTableNamesEveryValueOnceWithAPrefixMatchingItsType) {
    QSet<QString> seen;
    for (const settings::SettingInfo& info : settings::kAllSettings) {
        const QString name = QString::fromLatin1(info.name);
        EXPECT_FALSE(seen.contains(name)) << info.name;
        seen.insert(name);
        // The first letter of a name tells its type, so the type field has to be that same
        // character.
        EXPECT_EQ(name.front(), QLatin1Char(info.type)) << info.name;
    }
    EXPECT_EQ(seen.size(), qsizetype(std::size(settings::kAllSettings)));
    EXPECT_TRUE(seen.contains(QStringLiteral("sRecentFile4")));
    EXPECT_TRUE(seen.contains(QStringLiteral("bOverideSystemScreenSaver")));
}

TEST_F(SettingsStore, scrambledValuesRoundTripAndReadGarbledWithTheWrongFlag) {
    ASSERT_TRUE(WriteSettingString("sParentalPassword", QStringLiteral("Geheim-ÄÖ"), true));
    ASSERT_TRUE(WriteSettingInt("nParentalLevel", 6, true));

    EXPECT_EQ(ReadSettingString("sParentalPassword", {}, true), QStringLiteral("Geheim-ÄÖ"));
    EXPECT_EQ(ReadSettingInt("nParentalLevel", 1, true), 6);
    // Every stored byte is the text's byte XORed with the mask.
    const QByteArray stored = Raw("nParentalLevel").toString().toLatin1();
    // One digit gives one stored byte: '6' is 0x36, and the file holds 0x36 XOR the mask.
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(static_cast<unsigned char>(stored[0]), '6' ^ kScrambleMask);
    EXPECT_NE(ReadSettingString("sParentalPassword", {}, false), QStringLiteral("Geheim-ÄÖ"));

    WriteSettingString("sPlain", QStringLiteral("plain"));
    EXPECT_NE(ReadSettingString("sPlain", {}, true), QStringLiteral("plain"));
    // XOR with the same mask twice gives the original byte back, so one function both scrambles
    // and unscrambles, for bytes outside ASCII too.
    EXPECT_EQ(ScrambleText(ScrambleText("any bytes \x01\xff")), QByteArray("any bytes \x01\xff"));
    // With the top bit in the mask, every ASCII character turns into a byte of 0x80 or more, so
    // scrambled ASCII text never contains a quote, a line end or another ASCII character.
    EXPECT_TRUE(kScrambleMask & 0x80);
}

TEST_F(SettingsStore, aLongTextIsReadBackWhole) {
    const QString longPath =
        QStringLiteral("/media/Filme/") + QString(5000, QLatin1Char('x')) + QStringLiteral(".mpg");
    WriteSettingString("sRecentFile1", longPath);
    EXPECT_EQ(ReadSettingString("sRecentFile1", {}), longPath);
}

TEST_F(SettingsStore, valuesOfTheWrongShapeReadAsMissing) {
    // QSettings marks byte arrays in the file, so this comes back as a QByteArray where text is
    // expected, and the default is used.
    SetRaw("nScanRate", QByteArray("\x01\x02", 2));
    EXPECT_EQ(ReadSettingInt("nScanRate", 30), 30);
    SetRaw("oPositionRect", QStringLiteral("not a rectangle"));
    EXPECT_EQ(ReadSettingRect("oPositionRect", {1, 1, 1, 1}), (SettingRect{1, 1, 1, 1}));
    // One byte short of the 16 that four 32-bit integers take, so the value counts as missing
    // rather than being read in part.
    SetRaw("oPropSheetPositionRect", QByteArray(15, '\x01'));
    EXPECT_EQ(ReadSettingRect("oPropSheetPositionRect", {}), SettingRect{});

    WriteSettingBinary("oSystemFont", "0123456789", 10);
    char small[4] = {'k', 'e', 'e', 'p'};
    // Ten bytes are stored and only four fit: the read refuses and copies nothing, not even the
    // first four.
    int count = sizeof small;
    EXPECT_FALSE(ReadSettingBinary("oSystemFont", small, &count));
    EXPECT_EQ(QByteArray(small, 4), QByteArray("keep"));
}

TEST_F(SettingsStore, aDamagedFileGivesDefaultsAndTheNextWriteRepairsIt) {
    // This first write also makes sure the folder exists, which opening a QFile would not do.
    WriteSettingInt("nScanRate", 50);
    {
        QFile file(test_env::SettingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray garbage;
        // The step 7919 is 239 modulo 256, an odd number, so the bytes run through all 256 values,
        // 16 times in 4096: 0, 239, 222 and so on. The content is the same in every run.
        for (int i = 0; i < 4096; ++i) garbage.append(char((i * 7919) & 0xFF));
        file.write("[General\nnScanRate=\"unterminated\n");
        file.write(garbage);
    }
    EXPECT_EQ(ReadSettingInt("nTimeMode", 21), 21);

    EXPECT_TRUE(WriteSettingInt("nTimeMode", 22));
    EXPECT_EQ(ReadSettingInt("nTimeMode", 21), 22);
    QSettings check(test_env::SettingsFile(), QSettings::IniFormat);
    EXPECT_EQ(check.status(), QSettings::NoError);
    EXPECT_EQ(check.value(QStringLiteral("nTimeMode")).toString(), QStringLiteral("22"));
}

TEST_F(SettingsStore, aWriteToAFileWithGarbageAfterValidLinesKeepsEveryValueThatParses) {
    // Two valid values come before an unclosed section header; they are what the repair has to
    // carry over.
    QByteArray original = "[General]\nnScanRate=50\noLastFolder=/home/me/films\n[Broken\n";
    for (int i = 0; i < 4096; ++i) original.append(char((i * 7919) & 0xFF));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(test_env::SettingsFile()).absolutePath()));
    {
        QFile file(test_env::SettingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(original);
    }
    QSettings before(test_env::SettingsFile(), QSettings::IniFormat);
    ASSERT_EQ(before.status(), QSettings::FormatError) << "the garbage must damage the file";

    EXPECT_TRUE(WriteSettingInt("nTimeMode", 22));
    EXPECT_EQ(ReadSettingInt("nTimeMode", 21), 22);
    // The default 1 differs from the planted 50, so a lost value cannot pass unnoticed.
    EXPECT_EQ(ReadSettingInt("nScanRate", 1), 50);
    EXPECT_EQ(ReadSettingString("oLastFolder", QString()), QStringLiteral("/home/me/films"));
    QSettings after(test_env::SettingsFile(), QSettings::IniFormat);
    EXPECT_EQ(after.status(), QSettings::NoError);
    // The damaged file itself is kept for the user to look at.
    QFile aside(test_env::SettingsFile() + ".damaged");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), original);
}

TEST_F(SettingsStore, severalProcessesWritingAtOnceLoseNothing) {
    constexpr int kProcesses = 6;
    constexpr int kValues = 40;
    std::vector<std::unique_ptr<QProcess>> writers;
    // All writers are started before any is waited for, so that their writes can overlap. Writer
    // 3, for instance, stores 17 under "nWriter3_17"; with 6 writers of 40 values, 240 names must
    // survive.
    for (int p = 0; p < kProcesses; ++p) {
        auto writer = std::make_unique<QProcess>();
        writer->start(QStringLiteral(SETTINGS_WRITER),
                      {QStringLiteral("nWriter%1_").arg(p), QString::number(kValues)});
        writers.push_back(std::move(writer));
    }
    for (auto& writer : writers) {
        ASSERT_TRUE(writer->waitForFinished(60000));
        EXPECT_EQ(writer->exitCode(), 0);
    }
    for (int p = 0; p < kProcesses; ++p) {
        for (int i = 0; i < kValues; ++i) {
            const QByteArray name = QStringLiteral("nWriter%1_%2").arg(p).arg(i).toLatin1();
            EXPECT_EQ(ReadSettingInt(name.constData(), -1), i) << name.constData();
        }
    }
    QSettings check(test_env::SettingsFile(), QSettings::IniFormat);
    EXPECT_EQ(check.status(), QSettings::NoError);
}

TEST_F(SettingsStore, theKeyClassWorksOnTheSameValuesAsTheFreeFunctions) {
    CRegistryKey key;
    EXPECT_EQ(key.Root(), HKEY::None);
    EXPECT_TRUE(key.Path().isEmpty());
    EXPECT_FALSE(key.WriteInt("bAllowMultiInstance", 1));  // no root yet

    // The setters return the previous setting: the root was None and the path empty, so only the
    // second SetPath returns the path.
    EXPECT_EQ(key.SetRoot(HKEY_CURRENT_USER), HKEY::None);
    EXPECT_EQ(key.SetPath(QString::fromLatin1(kSettingsKeyPath)), QString());
    EXPECT_EQ(key.SetPath(QString::fromLatin1(kSettingsKeyPath)),
              QString::fromLatin1(kSettingsKeyPath));

    EXPECT_EQ(key.ReadInt("bAllowMultiInstance", 0), 0);
    EXPECT_TRUE(key.WriteInt("bAllowMultiInstance", 1));
    EXPECT_EQ(ReadSettingInt("bAllowMultiInstance", 0), 1);
    WriteSettingString("sParentalPassword", QStringLiteral("pw"), true);
    EXPECT_EQ(key.ReadString("sParentalPassword", {}, true), QStringLiteral("pw"));
    WriteSettingBinary("oSystemFont", "abc", 3);
    char buffer[8];
    int count = sizeof buffer;
    EXPECT_TRUE(key.ReadBinary("oSystemFont", buffer, &count));
    EXPECT_EQ(count, 3);

    // The return value is still the previous path; the new one of 400 characters is kept cut to
    // 259.
    EXPECT_EQ(key.SetPath(QString(400, QLatin1Char('a'))).size(),
              qsizetype(strlen(kSettingsKeyPath)));
    EXPECT_EQ(key.Path().size(), 259);
}

TEST(SettingsLocation, keyPathsMapToFilesInTheConfigFolderOnly) {
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The leading "Software" is dropped, the middle part becomes a folder, and the last part
    // becomes the file name with ".ini" added.
    EXPECT_EQ(
        SettingsFileForKey(QStringLiteral("Software\\Brenlo Technology Corp.\\BrenloDVD Player")),
        config + QStringLiteral("/Brenlo Technology Corp./BrenloDVD Player.ini"));
    // An empty result stands for a refused path: a ".." part, a slash inside a part, a leading
    // part other than "Software", or nothing after it. Used as a folder, ".." would climb out of
    // the config folder.
    EXPECT_TRUE(SettingsFileForKey(QStringLiteral("Software\\..\\evil")).isEmpty());
    EXPECT_TRUE(SettingsFileForKey(QStringLiteral("Software\\a/b\\c")).isEmpty());
    EXPECT_TRUE(SettingsFileForKey(QStringLiteral("System\\x")).isEmpty());
    EXPECT_TRUE(SettingsFileForKey(QStringLiteral("Software")).isEmpty());
}

}  // namespace
