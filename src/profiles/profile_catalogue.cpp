/*
 * Reads the profile catalogue. The bytes are split into lines, and a Cursor walks them record by
 * record in a fixed line layout until a line containing "</Product>"; each record fills one
 * Profile. Layout faults are thrown as CatalogueError from the cursor and turned into a Broken
 * result by parseCatalogue, while a file that cannot be opened is Missing. After reading, the
 * profiles are stably sorted by category and the categories renumbered into a consecutive run.
 */
#include "profile_catalogue.h"

#include "core/ini_file.h"
#include "core/rate_modes.h"
#include "profiles/profile_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <stdexcept>

namespace quillon {

namespace {

// A layout fault inside the catalogue; caught in ParseCatalogue and turned into a result.
struct CatalogueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "\r", "\n" and "\r\n" each end one line. For example, "a\r\nb\n\nc" gives "a", "b", "" and "c".
// An ending at the very end adds no empty line.
QStringList SplitLines(const QByteArray& text)
{
    QStringList lines;
    const QString all = QString::fromUtf8(text);
    qsizetype start = 0;
    const qsizetype n = all.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = all[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << all.mid(start, i - start);
            if (c == QLatin1Char('\r') && i + 1 < n && all[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines << all.mid(start);
    return lines;
}

// The reading cursor: always on the next unread line.
class Cursor {
public:
    explicit Cursor(const QStringList& lines) : m_lines(lines) {}

    const QString& peek() const
    {
        // Running out of lines inside a record or before "</Product>" always lands here. The
        // message shows the position reached.
        if (m_pos >= m_lines.size())
            throw CatalogueError(
                QCoreApplication::translate(
                    "ProfileCatalogue",
                    "List index out of bounds (%1): the file ends before \"</Product>\"")
                    .arg(m_pos)
                    .toStdString());
        return m_lines[m_pos];
    }
    // This returns a reference into the line list, valid as long as that list lives.
    const QString& Take()
    {
        const QString& line = peek();
        ++m_pos;
        return line;
    }
    void skip(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            Take();
    }
    // Line number (1-based) of the line most recently taken, for messages.
    qsizetype LastLineNumber() const { return m_pos; }

    // Text between the first ">" of the taken line and the next "<" after it.
    QString TakeValue() { return ValueOf(Take()); }

    int TakeWholeNumber()
    {
        const QString value = TakeValue();
        return ToWholeNumber(value);
    }
    int ToWholeNumber(const QString& value) const
    {
        int number = 0;
        // A value that does not read as an integer breaks the catalogue. For values from a head
        // line, the reported line is the head line.
        if (!parseIniInteger(value, &number))
            throw CatalogueError(QCoreApplication::translate("ProfileCatalogue",
                                                             "'%1' is not a valid integer value "
                                                             "(line %2)")
                                     .arg(value)
                                     .arg(LastLineNumber())
                                     .toStdString());
        return number;
    }

    // Takes the line when it contains `tag`; false (cursor unmoved) otherwise.
    bool TakeIfContains(const QString& tag, QString* value)
    {
        // peek throws at the end of the file, so even an optional tag cannot be tested past it.
        if (!peek().contains(tag))
            return false;
        const QString line = Take();
        if (value)
            *value = ValueOf(line);
        return true;
    }

    // For example, "<Name>MP4 Video</Name>" gives "MP4 Video". With no ">", or no "<" after it,
    // the result is empty.
    static QString ValueOf(const QString& line)
    {
        const qsizetype open = line.indexOf(QLatin1Char('>'));
        if (open < 0)
            return QString();
        const qsizetype close = line.indexOf(QLatin1Char('<'), open + 1);
        if (close < 0)
            return QString();
        return line.mid(open + 1, close - open - 1);
    }

private:
    // This holds only a reference, so the line list must outlive the cursor, as it does in
    // parseCatalogue.
    const QStringList& m_lines;
    // Position 0 holds the header line.
    qsizetype m_pos = 1; // the header line is never looked at
};

// The values enclosed in double quotes on a head line, in order.
QStringList QuotedValues(const QString& line)
{
    QStringList values;
    qsizetype i = 0;
    for (;;) {
        // Values are taken as pairs of quotes. A lone last quote is ignored. For example, `id="5"
        // ext=".mp4"` gives "5" and ".mp4".
        const qsizetype open = line.indexOf(QLatin1Char('"'), i);
        if (open < 0)
            break;
        const qsizetype close = line.indexOf(QLatin1Char('"'), open + 1);
        if (close < 0)
            break;
        values << line.mid(open + 1, close - open - 1);
        i = close + 1;
    }
    return values;
}

void ReadOptionalList(Cursor& cursor, const QString& name, QString* field)
{
    // Either form, both, or neither may appear. With neither, the field keeps its previous value.
    cursor.TakeIfContains(QLatin1Char('<') + name + QLatin1Char('>'), field);
    cursor.TakeIfContains(QLatin1Char('<') + name + QStringLiteral("/>"), nullptr);
}

void ReadRecord(Cursor& cursor, Profile& f)
{
    const QString head = cursor.Take();
    QStringList quoted = QuotedValues(head);
    // Padding to five values avoids indexing past the list. A missing value reaches ToWholeNumber
    // as empty text.
    while (quoted.size() < 5)
        quoted << QString();
    f.ProfileId = cursor.ToWholeNumber(quoted[0]);
    f.FileExt = quoted[1];
    f.FormatTag = quoted[2];
    f.IconName = quoted[3];
    f.Category = cursor.ToWholeNumber(quoted[4]);

    // From here the layout is fixed. A missing or extra line shifts every later value by one line.
    f.Name = cursor.TakeValue();
    cursor.skip();
    f.Description = cursor.TakeValue();
    f.SizeList = cursor.TakeValue();
    f.FrameRateList = cursor.TakeValue();
    f.VideoBitrateList = cursor.TakeValue();
    f.AudioBitrateList = cursor.TakeValue();
    f.SampleRateList = cursor.TakeValue();
    f.ChannelsList = cursor.TakeValue();
    ReadOptionalList(cursor, QStringLiteral("AudioEnclist"), &f.AudioEnclist);
    ReadOptionalList(cursor, QStringLiteral("VideoEnclist"), &f.VideoEnclist);
    cursor.skip();
    f.Width = cursor.TakeWholeNumber();
    cursor.skip();
    f.Height = cursor.TakeWholeNumber();
    f.Video_Bitrate = cursor.TakeWholeNumber();
    // The frame rate is stored in thousandths. For example, 29970 gives 29.97.
    f.Frame_Rate = cursor.TakeWholeNumber() / 1000.0;
    f.Sample_Rate = cursor.TakeWholeNumber();
    f.Audio_Bitrate = cursor.TakeWholeNumber();
    f.Channels = cursor.TakeWholeNumber();
    f.Interpolation = cursor.TakeWholeNumber();
    f.ResizeStyle = cursor.TakeWholeNumber();
    f.Zoom = cursor.TakeWholeNumber();
    ReadOptionalList(cursor, QStringLiteral("AudioEncoder"), &f.AudioEncoder);
    ReadOptionalList(cursor, QStringLiteral("VideoEncoder"), &f.VideoEncoder);
    QString number;
    if (cursor.TakeIfContains(QStringLiteral("<Norm>"), &number))
        f.Norm = cursor.ToWholeNumber(number);
    if (cursor.TakeIfContains(QStringLiteral("<Formate>"), &number))
        f.Formate = cursor.ToWholeNumber(number);
    // The record's two closing lines are skipped.
    cursor.skip(2);
    // The bit depth is derived only now, after the audio encoder has been read.
    f.BitDepth = catalogueBitDepth(f);
}

} // namespace

int catalogueBitDepth(const Profile& profile)
{
    // The encoder is lowercased, so "PCM_S24LE" matches "pcm_s24".
    const QString encoder = profile.AudioEncoder.toLower();
    if (!isLosslessEncoder(encoder))
        return 0;
    // A profile made for 24-bit output says so by its tag (FLAC) or its encoder (PCM).
    if (profile.FormatTag == QLatin1String("24") || encoder.startsWith(QLatin1String("pcm_s24")))
        return 24;
    // Any other lossless encoder keeps the source's depth.
    return kKeepSourceAudio;
}

void sortAndRenumberCategories(ProfileList& profiles)
{
    // Exchange sort on adjacent entries: equal categories keep their file order.
    const int n = static_cast<int>(profiles.size());
    // Each pass moves the largest remaining category to the end. A pass without a swap means the
    // list is sorted.
    for (int pass = 0; pass < n; ++pass) {
        bool swapped = false;
        for (int i = 0; i + 1 < n - pass; ++i) {
            if (profiles[i].Category > profiles[i + 1].Category) {
                std::swap(profiles[i], profiles[i + 1]);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
    if (profiles.empty())
        return;
    // Categories become a run from the first value up. For example, 1,1,3,7 becomes 1,1,2,3. Gaps
    // close, and order and grouping stay.
    int running = profiles[0].Category;
    int previousOriginal = profiles[0].Category;
    for (int i = 1; i < n; ++i) {
        const int original = profiles[i].Category;
        if (original != previousOriginal)
            ++running;
        previousOriginal = original;
        profiles[i].Category = running;
    }
}

CatalogueResult parseCatalogue(const QByteArray& text)
{
    CatalogueResult result;
    const QStringList lines = SplitLines(text);
    Cursor cursor(lines);
    ProfileList profiles;
    try {
        // If "</Product>" directly follows the header, there are no profiles, and catalogueLast
        // becomes -1.
        while (!cursor.peek().contains(QStringLiteral("</Product>"))) {
            profiles.emplace_back();
            ReadRecord(cursor, profiles.back());
        }
    } catch (const CatalogueError& e) {
        // The profiles read before the fault are discarded with the rest.
        result.status = CatalogueResult::Status::Broken;
        result.error = QString::fromStdString(e.what());
        return result;
    }
    sortAndRenumberCategories(profiles);
    result.profiles = std::move(profiles);
    result.catalogueLast = static_cast<int>(result.profiles.size()) - 1;
    return result;
}

CatalogueResult loadCatalogue(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        CatalogueResult result;
        result.status = CatalogueResult::Status::Missing;
        // The error text is the one QFile reports.
        result.error = file.errorString();
        return result;
    }
    // The whole file is read into memory and parsed at once.
    return parseCatalogue(file.readAll());
}

} // namespace quillon
