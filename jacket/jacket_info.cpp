/*
 * Fills a jacket's control records, glyphs and section bitmaps from a jacket file, or from a
 * built-in resource when the file cannot be used. Each attempt runs its own JacketLoader, which
 * takes the sections through one shared reader and then judges the result in Failure. Both
 * attempts write straight into the same CJacketInfo, so the names, bitmaps and records are reset
 * before each. Messages go to the sink, or to ShowMessage when none is set.
 */
#include "jacket/jacket_info.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMessageBox>
#include <QRegularExpression>
#include <QThread>

#include "app/version.h"
#include "jacket/jacket_messages.h"
#include "jacket/jacket_paths.h"
#include "jacket/jacket_text.h"
#include "res/string_table.h"

namespace {

// A jacket text larger than this is read only this far: a jacket is a few kilobytes.
constexpr qint64 kMaxJacketTextBytes = 16 * 1024 * 1024;

// A message box needs a widget application and its own thread, so any other case goes to the log.
// The box is modal: LoadJacket does not go on until the user closes it.
void ShowMessage(const QString& message) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app && QThread::currentThread() == app->thread()) {
        QString title = GetProductName();
        if (title.isEmpty())
            title = QApplication::applicationDisplayName();
        QMessageBox box(QMessageBox::NoIcon, title, message, QMessageBox::Ok);
        box.exec();
    } else {
        // The text is an argument and not the format, so a percent sign in it is printed as it
        // stands.
        qWarning("%s", qPrintable(message));
    }
}

}  // namespace

// Reads one jacket text into a CJacketInfo and loads the bitmaps it names.
class JacketLoader {
public:
    // The view does not own its bytes; LoadJacket keeps the text in a local that outlives the
    // loader.
    JacketLoader(CJacketInfo& jacket, QByteArrayView text) : jacket_(jacket), reader_(text) {}

    // How a section's bitmap name becomes a bitmap.
    using BitmapSource = std::function<bool(const QByteArray& name, QImage& bitmap)>;

    // Without the header, the records keep their reset values and the section is not counted. Load
    // still runs, but finds the name that clearBitmaps emptied and does nothing.
    void ReadControlSection(const char* header, CJacketInfo::Section section, int firstId,
                            int lastId, bool sliders, const BitmapSource& load) {
        const bool found = jacket_text::FindSection(reader_, header);
        if (found) {
            jacket_.bitmapNames_[section] = jacket_text::ReadBitmapName(reader_, true);
            jacket_text::ReadControlLines(reader_, firstId, lastId, sliders, jacket_.controls_);
            // Counts the header alone, whether or not its bitmap loads; Failure compares the total
            // with 5.
            ++controlSectionsFound_;
        }
        Load(section, load);
    }

    // This section has no control records and is not counted, so when it is absent Failure notices
    // only the null fill bitmap.
    void ReadFillSection(const BitmapSource& load) {
        if (jacket_text::FindSection(reader_, "[Client-Non-Panel Areas]"))
            jacket_.bitmapNames_[CJacketInfo::kClientNonPanelFill] =
                jacket_text::ReadBitmapName(reader_, true);
        Load(CJacketInfo::kClientNonPanelFill, load);
    }

    void ReadTextSection(const BitmapSource& load) {
        if (!jacket_text::FindSection(reader_, "[Text Characters]"))
            return;
        auto& name = jacket_.bitmapNames_[CJacketInfo::kTextCharacters];
        name = jacket_text::ReadBitmapName(reader_, false);
        reader_.Next();
        jacket_text::ReadGlyphLines(reader_, jacket_.font_.glyphs);
        Load(CJacketInfo::kTextCharacters, load);
    }

    // The success test; on failure the lines of the message, else an empty text.
    QString Failure() const {
        // Five bitmaps are required. Those of the panel and the info controls are not tested, but
        // their headers are among the five that must be found: buttons, frame pieces, info
        // controls, panel and sliders. A text that lacks only the info controls header counts 4
        // and fails, even with every tested bitmap loaded. Several faults add up in one message.
        const auto missing = [&](CJacketInfo::Section s) { return jacket_.bitmaps_[s].isNull(); };
        QString message;
        if (missing(CJacketInfo::kButtons))
            message += LoadString(IDS_JACKET_BUTTONS_BITMAP_FAILED);
        if (controlSectionsFound_ < 5)
            message += LoadString(IDS_JACKET_SECTION_MISSING);
        if (missing(CJacketInfo::kTextCharacters))
            message += LoadString(IDS_JACKET_TEXT_BITMAP_FAILED);
        if (missing(CJacketInfo::kSliders))
            message += LoadString(IDS_JACKET_SLIDERS_BITMAP_FAILED);
        if (missing(CJacketInfo::kNonClientAreas))
            message += LoadString(IDS_JACKET_NONCLIENT_BITMAP_FAILED);
        if (missing(CJacketInfo::kClientNonPanelFill))
            message += LoadString(IDS_JACKET_FILL_BITMAP_FAILED);
        return message;
    }

private:
    // Expects the section's name to be set already; an empty name leaves the bitmap null.
    void Load(CJacketInfo::Section section, const BitmapSource& load) {
        const QByteArray& name = jacket_.bitmapNames_[section];
        if (name.isEmpty())
            return;
        // Both built-in jackets name one bitmap for the panel and the info controls: it
        // is read once and shared.
        if (const auto it = loaded_.constFind(name); it != loaded_.constEnd()) {
            jacket_.bitmaps_[section] = *it;
            return;
        }
        QImage bitmap;
        if (load(name, bitmap))
            jacket_.bitmaps_[section] = bitmap;
        // A failed load is stored too, as a null image, so a second section with the same name
        // neither tries again nor repeats the message.
        loaded_.insert(name, bitmap);
    }

    CJacketInfo& jacket_;
    jacket_text::LineReader reader_;
    int controlSectionsFound_ = 0;
    QHash<QByteArray, QImage> loaded_;
};

CJacketInfo::CJacketInfo() {
    font_.glyphs.fill(GlyphInfo{});
}

// An empty sink brings back the default, ShowMessage.
void CJacketInfo::SetMessageSink(MessageSink sink) {
    sink_ = std::move(sink);
}

// The hidden record is static, so a reference to it stays valid. A reference to a real record
// points into the table and shows whatever a later load or SetControl writes there.
const JacketControlInfo& CJacketInfo::GetControl(int id) const {
    static const JacketControlInfo kHidden{.flags = _NEVER_SHOW_CONTROL};
    return id >= 0 && id < kJacketControlCount ? controls_[id] : kHidden;
}

void CJacketInfo::SetControl(int id, const JacketControlInfo& record) {
    if (id >= 0 && id < kJacketControlCount)
        controls_[id] = record;
}

QString CJacketInfo::LoadJacket(const JacketControlInfo* defaultRecord, const QString& path,
                                const QString& resourceName) {
    // Callers may pass their failure text unconditionally, since an empty one is dropped here.
    const auto report = [this](const QString& message) {
        if (message.isEmpty())
            return;
        if (sink_)
            sink_(message);
        else
            ShowMessage(message);
    };
    // The names must go as well as the images: Load acts on whatever name is stored, so one left
    // from an earlier jacket would be loaded for a section the new text lacks.
    const auto clearBitmaps = [this] {
        for (auto& bitmap : bitmaps_) bitmap = QImage();
        for (auto& name : bitmapNames_) name.clear();
    };
    // With a null defaultRecord the records are left as they stand.
    const auto resetRecords = [&] {
        if (defaultRecord)
            controls_.fill(*defaultRecord);
    };

    // Done before the file is opened, so the previous jacket's bitmaps are gone even if both
    // attempts fail.
    clearBitmaps();
    resetRecords();

    QFile file(JacketFilePath(path));
    // An empty path or a file that does not open leads to the built-in jacket without a message.
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) {
        const QByteArray text = file.read(kMaxJacketTextBytes);
        file.close();
        // Bitmap names resolve against the jacket's own folder; the process's current
        // folder is left alone.
        const QString folder = QFileInfo(file.fileName()).absolutePath();
        // Each bitmap that fails reports its own reason at once; the summary from Failure follows
        // after all sections are read.
        const JacketLoader::BitmapSource fromFile = [&](const QByteArray& name, QImage& bitmap) {
            QString failure;
            const bool ok =
                LoadJacketBitmap(ResolveJacketBitmapPath(folder, name), bitmap, 0, true, &failure);
            report(failure);
            return ok;
        };
        JacketLoader loader(*this, text);
        loader.ReadControlSection("[Button Controls]", kButtons, kJacketFirstButtonId,
                                  kJacketLastButtonId, false, fromFile);
        loader.ReadControlSection("[Non-Client Areas]", kNonClientAreas, kJacketFirstNonClientId,
                                  kJacketLastNonClientId, false, fromFile);
        loader.ReadControlSection("[Info Controls]", kInfoControls, kJacketFirstInfoId,
                                  kJacketLastInfoId, false, fromFile);
        loader.ReadControlSection("[Background Panel]", kBackgroundPanel, kJacketPanelId,
                                  kJacketPanelId, false, fromFile);
        loader.ReadFillSection(fromFile);
        loader.ReadTextSection(fromFile);
        loader.ReadControlSection("[Slider Controls]", kSliders, kJacketFirstSliderId,
                                  kJacketLastSliderId, true, fromFile);
        const QString failure = loader.Failure();
        // The caller gets path exactly as passed in, not the converted form that was opened.
        if (failure.isEmpty())
            return path;
        report(failure);
    }

    // The built-in jacket. The records start again from the default, so that nothing of a
    // jacket file that failed shows through.
    clearBitmaps();
    resetRecords();
    QFile resource(JacketResourcePath(resourceName));
    // Nothing is reported here; the empty result is the only sign that there is no built-in jacket
    // to read.
    if (resourceName.isEmpty() || !resource.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray text = resource.readAll();
    // Resources are looked up by bare name, so any folder part is cut off: "art\panel.bmp" becomes
    // "panel.bmp".
    const JacketLoader::BitmapSource fromResource = [&](const QByteArray& name, QImage& bitmap) {
        QString failure;
        const bool ok =
            LoadJacketBitmap(BareBitmapName(QString::fromLatin1(name)), bitmap, 0, false, &failure);
        report(failure);
        return ok;
    };
    // A new loader starts with a count of 0 and an empty bitmap cache, so neither sections nor
    // images of the failed file count for the built-in jacket.
    JacketLoader loader(*this, text);
    loader.ReadControlSection("[Background Panel]", kBackgroundPanel, kJacketPanelId,
                              kJacketPanelId, false, fromResource);
    loader.ReadFillSection(fromResource);
    loader.ReadControlSection("[Button Controls]", kButtons, kJacketFirstButtonId,
                              kJacketLastButtonId, false, fromResource);
    loader.ReadControlSection("[Info Controls]", kInfoControls, kJacketFirstInfoId,
                              kJacketLastInfoId, false, fromResource);
    loader.ReadControlSection("[Non-Client Areas]", kNonClientAreas, kJacketFirstNonClientId,
                              kJacketLastNonClientId, false, fromResource);
    loader.ReadTextSection(fromResource);
    loader.ReadControlSection("[Slider Controls]", kSliders, kJacketFirstSliderId,
                              kJacketLastSliderId, true, fromResource);
    const QString failure = loader.Failure();
    if (failure.isEmpty())
        return resourceName;
    // Whatever did load stays in the object, so callers must go by the empty result.
    report(failure);
    return QString();
}
