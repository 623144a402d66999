/*
 * Saves the task list as JSON text and reads it back into a tree of SavedTaskNode. Writing builds
 * the text by hand: AppendNode, AppendRecord and AppendValue walk each record's fields through
 * VisitFields. Reading parses with QJsonDocument, then ReadNodes and ReadRecord walk the same
 * VisitFields order and reject values of the wrong kind. savedTaskListOf captures the model and
 * the run's outputs. settleInterruptedTasks resets unfinished top-level states and deletes stray
 * partial files, and appendSavedTasks rebuilds the model with fresh TaskIDs. Because saving and
 * loading share VisitFields, any field added to it is stored and read back under the same key.
 */
#include "saved_task_list.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <type_traits>

namespace quillon {

namespace {

// Both values are checked by readSavedTaskList; a file with another format or version is refused
// as a whole.
constexpr const char* kFormat = "quillon-task-list";
constexpr int kVersion = 1;
// Nesting of the list: tasks, their members or edit entries, detail lines.
constexpr int kMaxDepth = 3;

// The states that can be read back; a state word missing here makes ReadRecord reject the task.
constexpr TaskState kStates[] = {TaskState::None,    TaskState::NoProfile,  TaskState::Ready,
                                 TaskState::Waiting, TaskState::Converting, TaskState::Done,
                                 TaskState::Failed};

// Linear search through kStates comparing words; a word that matches no state gives nullopt.
std::optional<TaskState> StateOfWord(const QString& word)
{
    for (const TaskState state : kStates)
        if (word == QLatin1String(taskStateWord(state)))
            return state;
    return std::nullopt;
}

// Every field of a record (TaskRecord, const or not), by the name it is stored under. Text, whole
// numbers (64-bit values stay exact below 2^53, far beyond any length or rate), reals and flags.
template <typename Record, typename Visit> void VisitFields(Record& r, Visit&& visit)
{
    // The strings are the keys in the file. Renaming one makes older files load that field with
    // its default, because missing fields are skipped.
    visit("SourceFile", r.SourceFile);
    visit("FileName", r.FileName);
    visit("TaskID", r.TaskID);
    visit("DurationText", r.DurationText);
    visit("SizeText", r.SizeText);
    visit("ProfileName", r.ProfileName);
    visit("EstimatedSize", r.EstimatedSize);
    visit("StatusNote", r.StatusNote);
    visit("OutputName", r.OutputName);
    visit("Duration", r.Duration);
    visit("ProfileIndex", r.ProfileIndex);
    visit("HasAudio", r.HasAudio);
    visit("HasVideo", r.HasVideo);
    visit("SourceWidth", r.SourceWidth);
    visit("SourceHeight", r.SourceHeight);
    visit("FormatTag", r.FormatTag);
    visit("FileExt", r.FileExt);
    visit("AspectRatio", r.AspectRatio);
    visit("Volume", r.Volume);
    visit("IsMerge", r.IsMerge);
    visit("ClipOn", r.ClipOn);
    visit("ClipStart", r.ClipStart);
    visit("ClipEnd", r.ClipEnd);
    visit("Width", r.Width);
    visit("Height", r.Height);
    visit("Video_Bitrate", r.Video_Bitrate);
    visit("Frame_Rate", r.Frame_Rate);
    visit("Sample_Rate", r.Sample_Rate);
    visit("Audio_Bitrate", r.Audio_Bitrate);
    visit("Channels", r.Channels);
    visit("Interpolation", r.Interpolation);
    visit("ResizeStyle", r.ResizeStyle);
    visit("Zoom", r.Zoom);
    visit("AudioEncoder", r.AudioEncoder);
    visit("VideoEncoder", r.VideoEncoder);
    visit("Norm", r.Norm);
    visit("Formate", r.Formate);
    visit("AddedRoot", r.AddedRoot);
    visit("CueSheet", r.CueSheet);
}

// The file's text is written directly rather than through QJsonObject: the window saves its
// list many times in a run of many short files, and building one object per record (a sorted
// map per object, a value per field) costs many times what the text itself does.
void AppendText(QByteArray& out, const QString& text)
{
    out += '"';
    const QByteArray utf8 = text.toUtf8();
    // Runs of bytes that need no escape go in whole.
    const char* run = utf8.constData();
    const char* const end = run + utf8.size();
    // Every byte that needs no escape is skipped; when an escape is needed, the bytes since the
    // last escape are copied in one go first.
    for (const char* p = run; p != end; ++p) {
        const char c = *p;
        // The cast matters: char may be signed, which would make UTF-8 bytes of 0x80 and above
        // negative, and they would then be escaped as control bytes.
        const auto byte = static_cast<unsigned char>(c);
        if (c != '"' && c != '\\' && byte >= 0x20)
            continue;
        out.append(run, p - run);
        run = p + 1;
        if (byte >= 0x20) {
            out += '\\';
            out += c;
        } else {
            static const char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    out.append(run, end - run);
    out += '"';
}

// The name is appended unescaped, so it must be one of the fixed ASCII keys used in this file.
void AppendKey(QByteArray& out, const char* name)
{
    out += '"';
    out += name;
    out += "\":";
}

template <typename T> void AppendValue(QByteArray& out, const T& value)
{
    if constexpr (std::is_same_v<T, QString>)
        AppendText(out, value);
    else if constexpr (std::is_same_v<T, bool>)
        out += value ? "true" : "false";
    else if constexpr (std::is_floating_point_v<T>)
        // JSON has no infinities or NaN: a value that is not a number is stored as 0.
        out += std::isfinite(value)
                   ? QByteArray::number(double(value), 'g', QLocale::FloatingPointShortest)
                   : QByteArray("0");
    else
        out += QByteArray::number(qint64(value));
}

void AppendRecord(QByteArray& out, const TaskRecord& record)
{
    out += '{';
    // Each field is followed by a comma, which is why State is written last and Tags are added
    // after a comma only when present.
    VisitFields(record, [&out](const char* name, const auto& value) {
        AppendKey(out, name);
        AppendValue(out, value);
        out += ',';
    });
    AppendKey(out, "State");
    out += '"';
    out += taskStateWord(record.State);
    out += '"';
    if (!record.Tags.isEmpty()) {
        out += ',';
        AppendKey(out, "Tags");
        out += '{';
        for (auto it = record.Tags.cbegin(); it != record.Tags.cend(); ++it) {
            if (it != record.Tags.cbegin())
                out += ',';
            AppendText(out, it.key());
            out += ':';
            AppendText(out, it.value());
        }
        out += '}';
    }
    out += '}';
}

// Fields missing from the object keep the new record's defaults; a field of the wrong kind is
// damage.
bool ReadRecord(const QJsonObject& o, TaskRecord& record, QString* error)
{
    bool ok = true;
    // After the first bad field, ok stays false and the remaining visits return at once, so error
    // names only that first field.
    VisitFields(record, [&](const char* name, auto& value) {
        const QJsonValue v = o.value(QLatin1String(name));
        if (v.isUndefined() || !ok)
            return;
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, QString>) {
            ok = v.isString();
            value = v.toString();
        } else if constexpr (std::is_same_v<T, bool>) {
            ok = v.isBool();
            value = v.toBool();
        } else {
            ok = v.isDouble();
            // Every number, integer or not, arrives as a double and is cast to the field's type;
            // 2.7 read into an int field gives 2.
            value = static_cast<T>(v.toDouble());
        }
        if (!ok)
            *error = QStringLiteral("the field \"%1\" holds a value of the wrong kind")
                         .arg(QLatin1String(name));
    });
    if (!ok)
        return false;
    const QJsonValue state = o.value(QLatin1String("State"));
    const std::optional<TaskState> known = StateOfWord(state.toString());
    // State is the only required field: a record without a known state word fails, while other
    // missing fields keep their defaults.
    if (!state.isString() || !known) {
        *error = QStringLiteral("a task has an unknown state");
        return false;
    }
    record.State = *known;
    const QJsonValue tags = o.value(QLatin1String("Tags"));
    if (tags.isUndefined())
        return true;
    if (!tags.isObject()) {
        *error = QStringLiteral("the field \"Tags\" holds a value of the wrong kind");
        return false;
    }
    const QJsonObject tagObject = tags.toObject();
    for (auto it = tagObject.constBegin(); it != tagObject.constEnd(); ++it) {
        if (!it.value().isString()) {
            *error = QStringLiteral("the tag \"%1\" holds a value of the wrong kind").arg(it.key());
            return false;
        }
        record.Tags.insert(it.key(), it.value().toString());
    }
    return true;
}

void AppendNode(QByteArray& out, const SavedTaskNode& node)
{
    out += '{';
    AppendKey(out, "record");
    AppendRecord(out, node.record);
    out += ',';
    AppendKey(out, "checkBox");
    AppendValue(out, node.hasCheckBox);
    out += ',';
    AppendKey(out, "checked");
    // Only Qt::Checked is stored as true, so a partially checked box reads back as Unchecked.
    AppendValue(out, node.check == Qt::Checked);
    if (!node.output.isEmpty()) {
        out += ',';
        AppendKey(out, "output");
        AppendText(out, node.output);
    }
    if (!node.partialOutputs.isEmpty()) {
        out += ',';
        AppendKey(out, "partialOutputs");
        out += '[';
        for (qsizetype i = 0; i < node.partialOutputs.size(); ++i) {
            if (i > 0)
                out += ',';
            AppendText(out, node.partialOutputs[i]);
        }
        out += ']';
    }
    if (!node.children.empty()) {
        out += ',';
        AppendKey(out, "children");
        out += '[';
        for (size_t i = 0; i < node.children.size(); ++i) {
            if (i > 0)
                out += ',';
            AppendNode(out, node.children[i]);
        }
        out += ']';
    }
    out += '}';
}

bool ReadNodes(const QJsonValue& value, std::vector<SavedTaskNode>& nodes, int depth,
               QString* error)
{
    // A missing key, such as "children" on a leaf, is an empty list rather than an error.
    if (value.isUndefined())
        return true;
    if (!value.isArray() || depth >= kMaxDepth) {
        *error = QStringLiteral("the list's entries are not in their places");
        return false;
    }
    for (const QJsonValue& item : value.toArray()) {
        const QJsonObject o = item.toObject();
        if (!item.isObject() || !o.value(QLatin1String("record")).isObject()) {
            *error = QStringLiteral("an entry has no task record");
            return false;
        }
        SavedTaskNode node;
        if (!ReadRecord(o.value(QLatin1String("record")).toObject(), node.record, error))
            return false;
        // These fields are read leniently: a missing or mistyped value gives false or an empty
        // string instead of an error.
        node.hasCheckBox = o.value(QLatin1String("checkBox")).toBool();
        node.check = o.value(QLatin1String("checked")).toBool() ? Qt::Checked : Qt::Unchecked;
        node.output = o.value(QLatin1String("output")).toString();
        // Entries that are not strings, or are empty, are dropped quietly.
        for (const QJsonValue& partial : o.value(QLatin1String("partialOutputs")).toArray())
            if (partial.isString() && !partial.toString().isEmpty())
                node.partialOutputs << partial.toString();
        if (!ReadNodes(o.value(QLatin1String("children")), node.children, depth + 1, error))
            return false;
        nodes.push_back(std::move(node));
    }
    return true;
}

SavedTaskNode NodeOf(const TaskModel& model, const QModelIndex& index, const TaskOutputs& outputs)
{
    const TaskModel::Node* n = model.nodeAt(index);
    SavedTaskNode node;
    node.record = n->data;
    node.hasCheckBox = n->hasCheckBox;
    node.check = n->check;
    // Only Done tasks carry a finished output, looked up by the node's current TaskID.
    if (n->data.State == TaskState::Done)
        node.output = outputs.finished.value(n->data.TaskID);
    // Partial outputs are taken only for top-level rows; children never record any.
    if (index.parent() == QModelIndex())
        node.partialOutputs = outputs.partial.value(n->data.TaskID);
    for (int row = 0; row < model.rowCount(index); ++row)
        node.children.push_back(NodeOf(model, model.index(row, 0, index), outputs));
    return node;
}

// Gathers, at every depth, each source file and each finished output, so none of them can be
// deleted as a partial file.
void CollectKept(const std::vector<SavedTaskNode>& nodes, QSet<QString>& kept)
{
    for (const SavedTaskNode& node : nodes) {
        if (!node.output.isEmpty())
            kept << node.output;
        kept << node.record.SourceFile;
        CollectKept(node.children, kept);
    }
}

void Append(TaskModel& model, const QModelIndex& parent, const SavedTaskNode& node,
            TaskIdCounter& ids, QHash<int, QString>& outputs)
{
    TaskRecord record = node.record;
    // Each entry gets a new number from the counter, so the saved TaskIDs never clash with tasks
    // already in the model.
    record.TaskID = ids.next();
    if (!node.output.isEmpty())
        outputs.insert(record.TaskID, node.output);
    const QModelIndex index = model.appendNode(parent, record, node.hasCheckBox, node.check);
    // Children are appended under the index just returned, so each child's number comes after its
    // parent's.
    for (const SavedTaskNode& child : node.children)
        Append(model, index, child, ids, outputs);
}

} // namespace

SavedTaskList savedTaskListOf(const TaskModel& model, const TaskOutputs& outputs)
{
    SavedTaskList list;
    for (int row = 0; row < model.rowCount(); ++row)
        list.tasks.push_back(NodeOf(model, model.index(row, 0), outputs));
    return list;
}

QByteArray savedTaskListText(const SavedTaskList& list)
{
    // One task to a line.
    QByteArray out;
    // Roughly 1 KiB per task is reserved up front to limit reallocations while appending.
    out.reserve(qsizetype(list.tasks.size()) * 1024 + 64);
    out += "{\"format\":";
    AppendText(out, QLatin1String(kFormat));
    out += ",\"version\":";
    AppendValue(out, kVersion);
    out += ",\"tasks\":[";
    for (size_t i = 0; i < list.tasks.size(); ++i) {
        out += i > 0 ? ",\n" : "\n";
        AppendNode(out, list.tasks[i]);
    }
    out += "\n]}\n";
    return out;
}

std::optional<SavedTaskList> readSavedTaskList(const QByteArray& text, QString* error)
{
    QString ignored;
    // Binding to a local lets callers pass a null error pointer; the message is then discarded.
    QString& why = error ? *error : ignored;
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &parse);
    if (parse.error != QJsonParseError::NoError) {
        // The message includes the parser's byte offset, for example "... at byte 120".
        why = QStringLiteral("%1 at byte %2").arg(parse.errorString()).arg(parse.offset);
        return std::nullopt;
    }
    const QJsonObject o = document.object();
    // object() of a document that is not an object is empty, so the isObject check is what rejects
    // a top-level array.
    if (!document.isObject() || o.value(QLatin1String("format")) != QLatin1String(kFormat)) {
        why = QStringLiteral("it is not a saved task list");
        return std::nullopt;
    }
    // A missing or non-numeric version reads as 0, which fails this check.
    if (o.value(QLatin1String("version")).toInt() != kVersion) {
        why = QStringLiteral("it was saved by another version of the program");
        return std::nullopt;
    }
    SavedTaskList list;
    if (!o.value(QLatin1String("tasks")).isArray()) {
        why = QStringLiteral("it holds no list of tasks");
        return std::nullopt;
    }
    if (!ReadNodes(o.value(QLatin1String("tasks")), list.tasks, 0, &why))
        return std::nullopt;
    return list;
}

bool hasUnfinishedTasks(const SavedTaskList& list)
{
    return std::any_of(list.tasks.begin(), list.tasks.end(), [](const SavedTaskNode& node) {
        // Only top-level tasks are examined; children's states do not count.
        return node.record.State != TaskState::Done;
    });
}

QStringList settleInterruptedTasks(SavedTaskList& list)
{
    // A partial output is only ever a file the run was writing for that task: never a source or
    // another task's finished output, whatever the saved file says.
    QSet<QString> kept;
    CollectKept(list.tasks, kept);
    QStringList removed;
    for (SavedTaskNode& node : list.tasks) {
        TaskRecord& task = node.record;
        // Only top-level states are reset here.
        if (task.State == TaskState::Converting || task.State == TaskState::Waiting)
            task.State = TaskState::Ready;
        for (const QString& partial : std::as_const(node.partialOutputs)) {
            // A path is deleted only if it is an existing regular file that no task keeps as a
            // source or finished output.
            if (kept.contains(partial) || !QFileInfo(partial).isFile())
                continue;
            if (QFile::remove(partial))
                removed << partial;
        }
        // The list is cleared even when removal failed, so later saves no longer name these files.
        node.partialOutputs.clear();
    }
    return removed;
}

QHash<int, QString> appendSavedTasks(TaskModel& model, const SavedTaskList& list,
                                     TaskIdCounter& ids)
{
    QHash<int, QString> outputs;
    for (const SavedTaskNode& node : list.tasks)
        Append(model, QModelIndex(), node, ids, outputs);
    return outputs;
}

} // namespace quillon
