/*
 * Draws the inspector's editable rows for the values of a serialize model and feeds edits back
 * into the inspected object. The usual path of an edit is: show the cached value, compare what the
 * field returns, store a difference in the cache, then have Apply or WriteBack push the cache into
 * the member. Scalars that are typed as text share one row helper, and arrays share a header that
 * folds and edits the count. Viewers for nested models hold plain pointers into the model's lists,
 * so they must be rebuilt after those lists change and before they are drawn again.
 */
#include "devtools/inspector/Viewers.h"

#include "base/Fields.h"
#include "base/Format.h"

using Engine::Gui::Label;

REGISTER_VIEWER(IntViewer);
REGISTER_VIEWER(FloatViewer);
REGISTER_VIEWER(BoolViewer);
REGISTER_VIEWER(StringViewer);
REGISTER_VIEWER(EnumViewer);
REGISTER_VIEWER(NullableIntViewer);
REGISTER_VIEWER(NullableFloatViewer);
REGISTER_VIEWER(NullableDoubleViewer);
REGISTER_VIEWER(NullableBoolViewer);
REGISTER_VIEWER(TimeSpanViewer);
REGISTER_VIEWER(UniqueIdViewer);
REGISTER_VIEWER(StringViewer2);
REGISTER_VIEWER(IntArrayViewer1);
REGISTER_VIEWER(FloatArrayViewer1);
REGISTER_VIEWER(BooleanArrayViewer1);
REGISTER_VIEWER(StringArrayViewer1);
REGISTER_VIEWER(EnumArrayViewer);
REGISTER_VIEWER(UniqueIdArrayViewer);
REGISTER_VIEWER(ObjectArrayViewer1);
REGISTER_VIEWER(ObjectArrayViewer2);
REGISTER_VIEWER(DictionaryViewer);
REGISTER_VIEWER(ObjectViewer);

namespace {

constexpr float ElementIndent = 20;
constexpr float TextElementIndent = 40;
// Serves both ways: it is shown for an empty nullable value, and typing it empties the value.
constexpr const char* Null = "null";

} // namespace

// ---- Scalars ----

void ScalarViewer::Apply() {
    mValue->UpdateValue(eSerializeUpdateType::SerializeToReference);
}

// `parse` must store the new value in the cache itself and return whether it accepted the text.
// Rejected text leaves cache and member as they were, and unchanged text is never parsed, so an
// idle row writes nothing.
void ScalarViewer::TextRow(float indent, const std::string& shown,
                           const std::function<bool(const std::string&)>& parse) {
    const std::string text = StringField(indent, mValue->fieldName, shown, HashCode());
    if (text != shown && parse(text)) Apply();
}

void IntViewer::OnGUI() {
    const int value = IntField(1, mValue->fieldName, mValue->intValue, HashCode());
    if (value == mValue->intValue) return;
    mValue->intValue = value;
    Apply();
}

void FloatViewer::OnGUI() {
    const float value = FloatField(1, mValue->fieldName, mValue->floatValue, HashCode());
    if (value == mValue->floatValue) return;
    mValue->floatValue = value;
    Apply();
}

void BoolViewer::OnGUI() {
    TextRow(0, mValue->boolValue ? "true" : "false", [this](const std::string& text) {
        const std::optional<bool> value = TryParseBool(text);
        if (value) mValue->boolValue = *value;
        return value.has_value();
    });
}

void StringViewer::Initialize(SerializeValue* value, IValueViewer* parent) {
    DefaultViewer::Initialize(value, parent);
    // The key is taken once here and reused at each draw, unlike the other scalar rows, which ask
    // for it every time.
    mHash = HashCode();
}

void StringViewer::OnGUI() {
    const std::string text = StringField(0, mValue->fieldName, mValue->stringValue, mHash);
    if (text == mValue->stringValue) return;
    mValue->stringValue = text;
    Apply();
}

void EnumViewer::Initialize(SerializeValue* value, IValueViewer* parent) {
    DefaultViewer::Initialize(value, parent);
    for (const TypeInfo::Enumerator& entry : value->systemType->enumerators) mEnumsSTR.emplace_back(entry.name);
}

void EnumViewer::OnGUI() {
    TextRow(0, mValue->MemberText(), [this](const std::string& text) {
        // The text must equal an enumerator's name exactly, and the first match wins. Anything
        // else, such as a half-typed name, is refused and the cached number stays.
        for (const TypeInfo::Enumerator& entry : mValue->systemType->enumerators)
            if (entry.name == text) {
                mValue->intValue = static_cast<int32_t>(entry.value);
                return true;
            }
        return false;
    });
}

template <class T>
void ScalarViewer::NullableRow(std::optional<T>& cache, const std::function<std::string(T)>& show,
                               const std::function<std::optional<T>(std::string_view)>& parse) {
    // Capturing `cache` and `parse` by reference is sound because TextRow calls the lambda before
    // it returns. With a cache of 5, typing "null" empties it, typing "7" stores 7, and text that
    // does not parse keeps the 5; only the first two are written to the member.
    TextRow(1, cache ? show(*cache) : Null, [&cache, &parse](const std::string& typed) {
        if (typed == Null) {
            cache.reset();
            return true;
        }
        const std::optional<T> value = parse(typed);
        if (value) cache = value;
        return value.has_value();
    });
}

void NullableIntViewer::OnGUI() {
    // The type argument is spelled out because it cannot be deduced from a lambda passed as a
    // std::function.
    NullableRow<int32_t>(mValue->nullableIntValue, [](int32_t value) { return std::to_string(value); }, TryParseInt);
}

void NullableFloatViewer::OnGUI() {
    NullableRow<float>(mValue->nullableFloatValue, [](float value) { return FormatNumber(value); }, TryParseFloat);
}

void NullableDoubleViewer::OnGUI() {
    NullableRow<double>(mValue->nullableDoubleValue, [](double value) { return FormatNumber(value); }, TryParseDouble);
}

void NullableBoolViewer::OnGUI() {
    NullableRow<bool>(
        mValue->nullableBoolValue, [](bool value) { return std::string(value ? "True" : "False"); }, TryParseBool);
}

void TimeSpanViewer::OnGUI() {
    TextRow(0, mValue->timeSpanValue.ToString(), [this](const std::string& typed) {
        const std::optional<TimeSpan> value = TimeSpan::TryParse(typed);
        if (value) mValue->timeSpanValue = *value;
        return value.has_value();
    });
}

// Display only: the text comes from the member itself rather than from a cache, and nothing is
// written back.
void UniqueIdViewer::OnGUI() {
    Engine::Gui::BeginRow();
    Label(mValue->fieldName, {.maxWidth = 100});
    Label(mValue->MemberText());
    Engine::Gui::EndRow();
}

void StringViewer2::Initialize(SerializeValue* value, IValueViewer* parent) {
    DefaultViewer::Initialize(value, parent);
    InitChoices();
}

// Without a marker, or with one that has no parameters, the choices stay empty and the row shows a
// notice instead. A cached string that matches no choice leaves the index at 0; if a choice is
// listed twice, the later position is taken.
void StringViewer2::InitChoices() {
    mIndex = 0;
    const std::optional<ViewerAttribute> marker = ViewerAttribute::Of(*mValue);
    if (!marker || marker->viewerParams.empty()) return;
    mChoices = marker->viewerParams;
    for (int index = 0; index < static_cast<int>(mChoices.size()); ++index)
        if (mChoices[index] == mValue->stringValue) mIndex = index;
}

void StringViewer2::OnGUI() {
    if (mChoices.empty()) return Label("No list!");
    mIndex = StringList(mValue->fieldName, mChoices, mIndex, 0);
    mValue->stringValue = mChoices[mIndex];
}

// ---- Arrays ----

void ArrayViewer::Initialize(SerializeValue* value, IValueViewer* parent) {
    DefaultViewer::Initialize(value, parent);
    mHashCode = HashCode();
}

// Returns false when folded, leaving `count` untouched, so callers stop there. `l` must already
// hold the current size, since it is the number shown. A negative entry becomes 0, and the count
// field uses the key after the foldout's to keep the two controls apart.
bool ArrayViewer::Header(float indent, int& count) {
    if (!Foldout(mValue->fieldName, mHashCode)) return false;
    count = std::max(IntField(indent, "Elements", l, mHashCode + 1), 0);
    return true;
}

void ArrayViewer::WriteBack() {
    mValue->UpdateValue(eSerializeUpdateType::SerializeToReference);
}

namespace {

/// The count row of a number or bool array: shrinking keeps the leading elements, growing clears them all.
template <class T> void Recount(std::vector<T>& cache, int count) {
    // From {4, 5, 6}, a count of 2 gives {4, 5}, while a count of 5 gives five zeros.
    if (count < static_cast<int>(cache.size()))
        cache.resize(count);
    else
        cache.assign(count, T());
}

} // namespace

template <class T> void ArrayViewer::NumberRows(std::vector<T>& values, T (*field)(float, std::string_view, T, int)) {
    l = static_cast<int>(values.size());
    int count = 0;
    if (!Header(ElementIndent, count)) return;
    // Only the cache changes size here; this method writes the member when an element is edited
    // below.
    if (count != l) Recount(values, l = count);
    for (int i = 0; i < l; ++i) {
        const T value = field(ElementIndent, std::to_string(i), values[i], ElementKey(i));
        if (value == values[i]) continue;
        values[i] = value;
        WriteBack();
    }
}

void IntArrayViewer1::OnGUI() {
    NumberRows<int32_t>(mValue->arrayValue->intValues, IntField);
}

void FloatArrayViewer1::OnGUI() {
    NumberRows<float>(mValue->arrayValue->floatValues, FloatField);
}

void BooleanArrayViewer1::OnGUI() {
    std::vector<bool>& values = mValue->arrayValue->boolValues;
    l = static_cast<int>(values.size());
    int count = 0;
    if (!Header(ElementIndent, count)) return;
    if (count != l) Recount(values, l = count);
    // Opened only after the folded case has returned, so every row and column begun here is also
    // ended. The space before the column indents all toggles together.
    Engine::Gui::BeginRow();
    Engine::Gui::Space(ElementIndent);
    Engine::Gui::BeginColumn();
    for (int i = 0; i < l; ++i) {
        // Toggle takes no key, so the control is named beforehand to give each element its own
        // identity.
        Engine::Gui::NameNextControl(std::to_string(ElementKey(i)));
        const bool value = Engine::Gui::Toggle(values[i], std::to_string(i));
        if (value == values[i]) continue;
        values[i] = value;
        WriteBack();
    }
    Engine::Gui::EndColumn();
    Engine::Gui::EndRow();
}

void StringArrayViewer1::OnGUI() {
    std::vector<std::string>& values = mValue->arrayValue->stringValues;
    l = static_cast<int>(values.size());
    int count = 0;
    if (!Header(ElementIndent, count)) return;
    if (count != l) {
        // Unlike the number arrays, growing keeps the existing strings. `values` refers to the
        // vector itself, not its storage, so it stays usable after the resize.
        mValue->arrayValue->Resize(count);
        l = count;
    }
    for (int i = 0; i < l; ++i) {
        const std::string text = StringField(TextElementIndent, std::to_string(i), values[i], ElementKey(i));
        if (text == values[i]) continue;
        values[i] = text;
        WriteBack();
    }
}

void EnumArrayViewer::Initialize(SerializeValue* value, IValueViewer* parent) {
    ArrayViewer::Initialize(value, parent);
    InitViewers();
}

void EnumArrayViewer::InitViewers() {
    mViewers.clear();
    _elements.clear();
    const auto& models = mValue->arrayValue->objectValues;
    for (size_t i = 0; i < models.size(); ++i) {
        // Each element gets a stand-alone value with no member, holding the model's text as it is
        // at this moment. The viewer keeps a plain pointer to it, so `_elements` has to own it for
        // as long as the viewer is drawn.
        auto element = std::make_unique<SerializeValue>();
        element->fieldName = std::to_string(i);
        element->type = eSerializeDatatype::STRING;
        element->stringValue = models[i]->ToString();
        auto viewer = std::make_shared<StringViewer>();
        viewer->Initialize(element.get(), this);
        mViewers.push_back(std::move(viewer));
        _elements.push_back(std::move(element));
    }
}

template <class V>
void ArrayViewer::ModelRows(std::vector<std::shared_ptr<V>>& viewers, const std::function<void()>& rebuild) {
    l = static_cast<int>(mValue->arrayValue->objectValues.size());
    int count = 0;
    if (!Header(SPACING, count)) return;
    // The resize waits for Return, so typing 12 does not first cut the list to 1 element. The key
    // is only asked for when the count differs.
    if (count != l && Engine::Gui::TakeReturnKey()) {
        mValue->arrayValue->Resize(count);
        // Shrinking destroys models that the old viewers point to, so the viewers are rebuilt
        // before the loop below draws them. The loop sees the new ones because it captures the
        // list by reference.
        rebuild();
        l = count;
    }
    RenderWithIndent(SPACING, [&viewers] {
        for (const auto& viewer : viewers)
            if (viewer->enabled()) viewer->OnGUI();
    });
}

void EnumArrayViewer::OnGUI() {
    ModelRows(mViewers, [this] { InitViewers(); });
}

void ObjectArrayViewer1::Initialize(SerializeValue* value, IValueViewer* parent) {
    ArrayViewer::Initialize(value, parent);
    InitViewers();
}

void ObjectArrayViewer1::InitViewers() {
    mViewers.clear();
    const auto& models = mValue->arrayValue->objectValues;
    for (size_t i = 0; i < models.size(); ++i) {
        auto viewer = std::make_shared<ObjectViewer>();
        viewer->mFieldName = std::to_string(i);
        viewer->mTarget = models[i].get();
        viewer->mParent = this;
        // The key is computed last, once the name, target and parent it may draw on are set.
        viewer->mHash = viewer->HashCode();
        mViewers.push_back(std::move(viewer));
    }
}

void ObjectArrayViewer1::OnGUI() {
    ModelRows(mViewers, [this] { InitViewers(); });
}

// ---- Pager ----

void ObjectArrayViewer2::Initialize(SerializeValue* value, IValueViewer* parent) {
    DefaultViewer::Initialize(value, parent);
    mHashCode = HashCode();
    SetIndex(0);
}

int ObjectArrayViewer2::Count() const {
    return static_cast<int>(mValue->arrayValue->objectValues.size());
}

// Clamps the index, then rebuilds the viewers for the selected element. With 3 elements, 5 becomes
// 2 and -1 becomes 0. With none, 0 becomes -1 while a negative index becomes 0; in both cases no
// viewers are made.
void ObjectArrayViewer2::SetIndex(int index) {
    mCurrentIndex = index < 0 ? 0 : index >= Count() ? Count() - 1 : index;
    mGUIS.clear();
    if (Count() > 0) mGUIS = Inspector::GetAllViewers(mValue->arrayValue->objectValues[mCurrentIndex].get(), this);
}

void ObjectArrayViewer2::Add() {
    mValue->arrayValue->Resize(Count() + 1);
    MoveLast();
}

void ObjectArrayViewer2::Delete() {
    if (Count() == 0) return;
    auto& models = mValue->arrayValue->objectValues;
    models.erase(models.begin() + mCurrentIndex);
    // Must directly follow the erase, because the current viewers still point to the destroyed
    // model until SetIndex drops them. Deleting element 2 selects element 1; deleting element 0
    // selects the new element 0.
    SetIndex(mCurrentIndex - 1);
}

void ObjectArrayViewer2::OnGUI() {
    if (!Foldout(mValue->fieldName, mHashCode)) return;
    Engine::Gui::BeginColumn(Engine::Gui::Style::Box);
    // An index of -1 is left over from an empty list; selecting again picks up elements that have
    // appeared since.
    if (mCurrentIndex < 0) SetIndex(0);
    RenderWithIndent(SPACING, [this] {
        const NavigateResult result = Navigator(mCurrentIndex, Count());
        Engine::Gui::Space(5);
        // Navigation is handled before drawing, since these steps can replace `mGUIS`, which must
        // not happen while the loop below walks it.
        switch (result.navigation) {
        case eNavigate::MoveFirst: SetIndex(0); break;
        case eNavigate::Previous: MovePrevious(); break;
        case eNavigate::SetIndex: SetIndex(result.index); break;
        case eNavigate::Next: MoveNext(); break;
        case eNavigate::MoveLast: MoveLast(); break;
        case eNavigate::Add: Add(); break;
        case eNavigate::Delete: Delete(); break;
        case eNavigate::Nothing: break;
        }
        bool drew = false;
        // Viewers that cannot draw are skipped, so the notice appears both for an empty list and
        // for an element with nothing drawable.
        for (const ViewerPointer& viewer : mGUIS)
            if (auto* gui = dynamic_cast<IEngineGUI*>(viewer.get())) {
                gui->OnGUI();
                drew = true;
            }
        if (!drew) Label("Empty!");
    });
    Engine::Gui::EndColumn();
}

// ---- Dictionaries ----

void DictionaryViewer::Initialize(SerializeValue* value, IValueViewer* parent) {
    DefaultViewer::Initialize(value, parent);
    mHashCode = HashCode();
    InitViewers();
}

void DictionaryViewer::InitViewers() {
    mViewers.clear();
    if (!mValue->dictionaryValue) return;
    for (const SerializeDictionary::Entry& entry : mValue->dictionaryValue->dictionary) {
        auto viewer = std::make_shared<ObjectViewer>();
        // Text keys are used as they are, while other keys are labelled with their JSON text. The
        // viewer points at the model owned by the entry, so the entry must outlive it.
        viewer->Initialize(entry.key.IsText() ? entry.key.AsText() : entry.key.ToString(), entry.model.get(), this);
        mViewers.push_back(std::move(viewer));
    }
}

void DictionaryViewer::OnGUI() {
    if (!Foldout(mValue->fieldName, mHashCode)) return;
    RenderWithIndent(SPACING, [this] {
        for (const auto& viewer : mViewers)
            if (viewer->enabled()) viewer->OnGUI();
    });
}
