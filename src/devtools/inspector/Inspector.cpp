/*
 * Turns a described object into a tree of viewers and draws them as an immediate-mode GUI.
 * RenderObject wraps the object in a root value, GetFieldViewer picks a viewer by marker, class or
 * data type, and ObjectViewer builds its children when it is first drawn. Viewer makers are found
 * by name in tables that have to be filled before a lookup. Typed text and fold states live in
 * static maps keyed by id, outside the viewers. ObjectViewerHelper holds the viewers on show and
 * draws them in each GUI pass.
 */
#include "devtools/inspector/Inspector.h"

#include "base/Fields.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "engine/assets/Resources.h"
#include "engine/render/GuiSkin.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <set>
#include <typeindex>

DESCRIBE(ObjectViewerHelper, ADDED_BY_CODE)

Ref<Engine::GuiSkin> DefaultViewer::mSkin;
// Holds what stands in each text field, which may be text that does not parse yet.
std::map<int, std::string> DefaultViewer::mSTRCache;
std::map<int, bool> DefaultViewer::mFoldCache;
bool DefaultViewer::mTmpBool = false;
std::vector<ViewerPointer> ObjectViewerHelper::mOnGUIS;
Ref<ObjectViewerHelper> ObjectViewerHelper::mHelper;

namespace {

constexpr std::string_view SkinResource = "DevTools/InspectorSkin";

constexpr std::string_view ViewerMarker = "Viewer:";
constexpr float LabelWidth = 200;
constexpr float ChooserLabelWidth = 100;

std::map<std::string, Inspector::ViewerFactory, std::less<>>& Factories() {
    // Being local to the function, the table is built on first use, so viewers can register during
    // static initialisation whatever the order of the source files.
    static std::map<std::string, Inspector::ViewerFactory, std::less<>> factories;
    return factories;
}

std::map<std::type_index, std::string>& ClassViewers() {
    static std::map<std::type_index, std::string> viewers;
    return viewers;
}

int NextHashCode() {
    // Distinct for every viewer made in the run, which is more than live viewers need.
    static int next = 1000;
    // The first code is 11000 and the next 21000.
    return next += 10000;
}

ViewerPointer Make(const ViewerAttribute& attribute) {
    // Viewer names are matched exactly, including case.
    const auto factory = Factories().find(attribute.viewerType);
    if (factory == Factories().end()) {
        static std::set<std::string> reported;
        // The insert succeeds once for each name, so the log gets one line however often the
        // lookup is tried again. The exception is thrown every time.
        if (reported.insert(attribute.viewerType).second)
            Log::Error("{} not found, should use subtype IValueViewer", attribute.viewerType);
        throw Error(ErrorKind::InvalidCast, attribute.viewerType + " is not a viewer");
    }
    return factory->second();
}

/// The text that each row was last given, by key.
std::map<int, std::string>& GivenTexts() {
    static std::map<int, std::string> texts;
    return texts;
}

template <class Viewer> ViewerPointer Make() {
    return std::make_shared<Viewer>();
}

} // namespace

// ---- Markers ----

std::optional<ViewerAttribute> ViewerAttribute::Of(const SerializeValue& value) {
    const std::optional<std::string_view> marker = value.MarkerAfter(ViewerMarker);
    if (!marker) return std::nullopt;
    ViewerAttribute attribute;
    // The first part names the viewer and the rest are its parameters: "SomeViewer|0|10" gives
    // SomeViewer with "0" and "10".
    std::vector<std::string> parts = Text::Split(*marker, '|');
    attribute.viewerType = parts.front();
    attribute.viewerParams.assign(parts.begin() + 1, parts.end());
    return attribute;
}

std::optional<ViewerAttribute> ViewerAttribute::Of(const TypeInfo& type) {
    // The walk goes from the class itself to its bases, so the closest registration wins and a
    // derived class can replace the viewer of its base. Types without an id are passed over.
    for (const TypeInfo* kind = &type; kind; kind = kind->base)
        if (kind->id) {
            const auto found = ClassViewers().find(*kind->id);
            if (found != ClassViewers().end()) return ViewerAttribute{found->second, {}};
        }
    return std::nullopt;
}

// ---- DefaultViewer ----

DefaultViewer::DefaultViewer() : _hashCode(NextHashCode()) {}

void DefaultViewer::Initialize(SerializeValue* value, IValueViewer*) {
    // A resource of another kind by that name counts as no skin.
    if (!mSkin) mSkin = Engine::Resources::AssetAs<Engine::GuiSkin>(Engine::Resources::Load(SkinResource));
    // The value is borrowed, so its owner must live longer than the viewer.
    mValue = value;
}

std::string DefaultViewer::StringField(float indent, std::string_view label, const std::string& text, int id, bool) {
    // Say the value is 5 and the player types "5x": the field keeps "5x" because the value's own
    // text is still "5". When the value becomes 7, both texts change to "7".
    std::string& kept = mSTRCache.try_emplace(id, text).first->second;
    // The row can be edited, so it follows its value: what the player typed stays only until the value moves on.
    if (std::string& given = GivenTexts().try_emplace(id, text).first->second; given != text) {
        given = text;
        kept = text;
    }
    Engine::Gui::BeginRow();
    if (indent > 0) Engine::Gui::Space(indent);
    Engine::Gui::Label(label, {.maxWidth = LabelWidth});
    // The name goes to the next control, so it must come after the label and right before the text
    // field.
    Engine::Gui::NameNextControl(std::to_string(id));
    kept = Engine::Gui::TextField(kept);
    Engine::Gui::EndRow();
    return kept;
}

int DefaultViewer::IntField(float indent, std::string_view label, int value, int id) {
    // Text that is no number, such as "12a", leaves the value as it was while the field goes on
    // showing what was typed.
    return TryParseInt(StringField(indent, label, std::to_string(value), id)).value_or(value);
}

float DefaultViewer::FloatField(float indent, std::string_view label, float value, int id) {
    // The shortest text that reads back as the same float, so that showing a number never changes it.
    const std::string shown = FormatNumber(value, "R");
    const std::string text = StringField(indent, label, shown, id);
    // Untouched text returns the value itself without parsing, and text that does not parse does
    // so too.
    return text == shown ? value : TryParseFloat(text).value_or(value);
}

void DefaultViewer::RenderWithIndent(float indent, const GUIDelegate& body) {
    Engine::Gui::BeginRow();
    Engine::Gui::Space(indent);
    // The column makes everything that the body draws stack up to the right of the space. Each
    // Begin needs its End, in reverse order.
    Engine::Gui::BeginColumn();
    body();
    Engine::Gui::EndColumn();
    Engine::Gui::EndRow();
}

int DefaultViewer::StringList(std::string_view label, const std::vector<std::string>& labels, int current,
                              float indent) {
    // This is -1 for an empty list, so the result may lie outside the labels and the caller must
    // check it.
    const int last = static_cast<int>(labels.size()) - 1;
    int index = current;
    Engine::Gui::BeginRow();
    if (indent > 0) Engine::Gui::Space(indent);
    Engine::Gui::Label(label, {.maxWidth = ChooserLabelWidth});
    if (Engine::Gui::Button("<<", {.maxWidth = 30})) index = 0;
    if (Engine::Gui::Button("<", {.maxWidth = 20})) index = std::max(index - 1, 0);
    // An index outside the list shows an empty label. The two buttons to the left have already
    // taken effect here, while those to the right show on the next pass.
    Engine::Gui::Label(index >= 0 && index <= last ? labels[index] : std::string());
    if (Engine::Gui::Button(">", {.maxWidth = 20})) index = std::min(index + 1, last);
    if (Engine::Gui::Button(">>", {.maxWidth = 30})) index = last;
    Engine::Gui::EndRow();
    return index;
}

DefaultViewer::NavigateResult DefaultViewer::Navigator(int current, int count) {
    using Engine::Gui::Button;
    NavigateResult result{eNavigate::Nothing, current};
    const Engine::Gui::Limits button{.maxHeight = 20};
    Engine::Gui::BeginRow(Engine::Gui::Style::Box);
    if (Button("<<", button)) result = {eNavigate::MoveFirst, 0};
    if (Button("<", button)) result = {eNavigate::Previous, result.index - 1};
    // People count from 1 and the code from 0: index 2 of 5 is shown as "3/5".
    const std::string shown = std::to_string(result.index + 1);
    const std::string typed = Engine::Gui::TextField(shown, {.maxWidth = 40});
    // Typing 5 in place of 3 gives index 4. Text that does not parse, or that names the current
    // index, is no navigation.
    if (const std::optional<int> number = TryParseInt(typed); typed != shown && number && *number - 1 != result.index)
        result = {eNavigate::SetIndex, *number - 1};
    Engine::Gui::Label("/" + std::to_string(count));
    bool next = false, last = false;
    if (Button(">", button)) {
        result.navigation = eNavigate::Next;
        next = true;
    }
    if (Button(">>", button)) {
        result.navigation = eNavigate::MoveLast;
        last = true;
    }
    Engine::Gui::FlexibleSpace();
    // Adding and deleting are merely reported along with the current index; the caller has to
    // change the list.
    if (Button("+", button)) result.navigation = eNavigate::Add;
    if (Button("-", button)) result.navigation = eNavigate::Delete;
    Engine::Gui::EndRow();

    // Forward moves are applied after the row is drawn, and then the limits. With five entries, a
    // typed 9 gives index 8 and ends at 4. A count of 0 has no valid index, so the caller must
    // check for it.
    if (last)
        result.index = count - 1;
    else if (next)
        result.index += 1;
    if (result.index < 0)
        result.index = 0;
    else if (result.index >= count)
        result.index = count - 1;
    return result;
}

bool DefaultViewer::Foldout(std::string_view label, int id) {
    // A foldout starts closed the first time its id is seen.
    const bool open = mFoldCache.try_emplace(id, false).first->second;
    // The prefix keeps this name apart from a text field with the same id.
    Engine::Gui::NameNextControl("fold " + std::to_string(id));
    mTmpBool = Engine::Gui::Toggle(open, label, Engine::Gui::Style::Foldout, {.minWidth = 100});
    mFoldCache[id] = mTmpBool;
    return mTmpBool;
}

// ---- ObjectViewer ----

void ObjectViewer::Initialize(SerializeValue* value, IValueViewer* parent) {
    DefaultViewer::Initialize(value, parent);
    mParent = parent;
    // A borrowed pointer, null when the value holds no object. Init and DrawFields both allow for
    // that.
    mTarget = value->objectValue.get();
    mFieldName = value->fieldName;
    mHash = HashCode();
}

void ObjectViewer::Initialize(std::string fieldName, SerializeObject* modelObject, IValueViewer* parent) {
    mParent = parent;
    // This way in has no SerializeValue, so the base Initialize is not called and mValue is not
    // set.
    mTarget = modelObject;
    mFieldName = std::move(fieldName);
    mHash = HashCode();
}

void ObjectViewer::SetRenderRegion(Vector2 location) {
    mLocation = location;
    // A location of zero does not open a region, so the viewer is then laid out with whatever
    // surrounds it.
    if (location != Vector2()) mRenderRegion = true;
}

void ObjectViewer::Init() {
    // Children are built on the first draw and not in Initialize. A nested viewer is first drawn
    // when its parent is open, so the tree grows one level at a time.
    if (mIsInit) return;
    // Fields without a viewer come back as null and are dropped here, together with viewers that
    // cannot draw. DrawFields relies on this when it casts by reference.
    for (ViewerPointer& viewer : Inspector::GetAllViewers(mTarget, this))
        if (viewer && dynamic_cast<IEngineGUI*>(viewer.get())) guis.push_back(std::move(viewer));
    // Set last, so that if making a viewer throws, the next draw tries again.
    mIsInit = true;
}

void ObjectViewer::OnGUI() {
    if (mRenderRegion) Engine::Gui::BeginArea(Rect(mLocation.x, mLocation.y, 200, 500));
    DrawFields();
    if (mRenderRegion) Engine::Gui::EndArea();
}

void ObjectViewer::DrawFields() {
    Init();
    if (!Foldout(mFieldName, mHash)) return;
    RenderWithIndent(SPACING, [this] {
        // A cut object shows dots, as its fields are not listed in full.
        if (mTarget && mTarget->IsCut()) Engine::Gui::Label("...");
        // An object with no values at all is shown as text. One that has values, but none with a
        // viewer, shows nothing here.
        if (guis.empty() && mTarget && mTarget->serializeValues().empty() && !mTarget->IsCut())
            Engine::Gui::Label(mTarget->ToString());
        for (const ViewerPointer& viewer : guis)
            if (viewer->enabled()) dynamic_cast<IEngineGUI&>(*viewer).OnGUI();
    });
}

// ---- Inspector ----

namespace {

/// The viewer of the root keeps the model alive.
struct Rooted {
    // Members are destroyed in reverse order, so the viewer goes before the root value that it
    // points into.
    std::shared_ptr<SerializeValue> root;
    ViewerPointer viewer;
};

} // namespace

namespace Inspector {

ViewerPointer RenderObject(const TypeInfo& type, void* object, OnUpdateValues callback) {
    auto root = std::make_shared<SerializeValue>();
    root->fieldName = type.name;
    root->type = eSerializeDatatype::OBJECT;
    root->systemType = &type;
    // The object comes in as a raw pointer and is not owned here, so the caller must keep it alive
    // while the viewer is in use.
    root->objectValue = std::make_unique<SerializeObject>(type, object, std::move(callback));
    ViewerPointer viewer = GetFieldViewer(root.get(), nullptr);
    // An aliasing pointer: the viewer, which also holds its root value.
    auto both = std::make_shared<Rooted>(Rooted{root, viewer});
    // The result points at the viewer but shares ownership of the pair, so the root lives as long
    // as any copy of this pointer.
    return ViewerPointer(both, viewer.get());
}

ViewerPointer GetFieldViewer(SerializeValue* value, IValueViewer* parent) {
    ViewerPointer viewer;
    if (value->HasMember()) {
        // A marker on the field goes before its data type, so a single field can have a viewer of
        // its own.
        if (const std::optional<ViewerAttribute> marker = ViewerAttribute::Of(*value)) {
            viewer = Make(*marker);
        } else {
            using enum eSerializeDatatype;
            switch (value->type) {
            // Enum fields carry the INT type as well and are told apart here. A name that was
            // never registered makes at() throw.
            case INT: viewer = Factories().at(value->IsEnum() ? "EnumViewer" : "IntViewer")(); break;
            case NULLABLE_INT: viewer = Factories().at("NullableIntViewer")(); break;
            case STRING: viewer = Factories().at("StringViewer")(); break;
            case FLOAT: viewer = Factories().at("FloatViewer")(); break;
            case NULLABLE_FLOAT: viewer = Factories().at("NullableFloatViewer")(); break;
            case NULLABLE_DOUBLE: viewer = Factories().at("NullableDoubleViewer")(); break;
            case BOOLEAN: viewer = Factories().at("BoolViewer")(); break;
            case NULLABLE_BOOLEAN: viewer = Factories().at("NullableBoolViewer")(); break;
            case TIMESPAN: viewer = Factories().at("TimeSpanViewer")(); break;
            case OBJECT: viewer = Make<ObjectViewer>(); break;
            case BOOLEAN_ARRAY: viewer = Factories().at("BooleanArrayViewer1")(); break;
            case INT_ARRAY: viewer = Factories().at("IntArrayViewer1")(); break;
            case STRING_ARRAY: viewer = Factories().at("StringArrayViewer1")(); break;
            case FLOAT_ARRAY: viewer = Factories().at("FloatArrayViewer1")(); break;
            case OBJECT_ARRAY: viewer = Factories().at("ObjectArrayViewer1")(); break;
            case ENUM_ARRAY: viewer = Factories().at("EnumArrayViewer")(); break;
            // A type without a viewer leaves before Initialize, which would otherwise be called on
            // null.
            default: return nullptr;
            }
        }
    } else {
        const SerializeObject* model = value->objectValue.get();
        // Without a member there is no field marker to read, so the class of the object decides,
        // with ObjectViewer as the fallback.
        const std::optional<ViewerAttribute> marker = model ? ViewerAttribute::Of(model->type()) : std::nullopt;
        viewer = marker ? Make(*marker) : Make<ObjectViewer>();
    }
    viewer->Initialize(value, parent);
    return viewer;
}

std::vector<ViewerPointer> GetAllViewers(SerializeObject* modelObject, IValueViewer* parentViewer) {
    std::vector<ViewerPointer> viewers;
    if (!modelObject) return viewers;
    // The order of the fields is kept, and null entries stay in the list for the caller to skip.
    for (const auto& value : modelObject->serializeValues())
        viewers.push_back(GetFieldViewer(value.get(), parentViewer));
    return viewers;
}

bool RegisterViewer(const char* name, ViewerFactory make) {
    // The first registration of a name stays, and a later one is ignored. The constant result lets
    // a static variable's initialiser make the call.
    Factories().emplace(name, make);
    return true;
}

bool RegisterClassViewer(const std::type_info& type, const char* viewer) {
    ClassViewers().emplace(type, viewer);
    return true;
}

} // namespace Inspector

// ---- ObjectViewerHelper ----

void ObjectViewerHelper::CreateIfNotExist() {
    // One helper serves all viewers. OnDestroyed clears the pointer, so the next AddGUI creates a
    // new one.
    if (mHelper) return;
    mHelper = Engine::SceneObject::Create("_obj")->AddComponent<ObjectViewerHelper>();
}

void ObjectViewerHelper::AddGUI(ViewerPointer viewer) {
    CreateIfNotExist();
    // Adding a viewer twice still draws it once. The list shares ownership, so a viewer stays
    // alive until it is removed or the helper goes.
    if (std::ranges::find(mOnGUIS, viewer) == mOnGUIS.end()) mOnGUIS.push_back(std::move(viewer));
}

void ObjectViewerHelper::RemoveGUI(const ViewerPointer& viewer) {
    std::erase(mOnGUIS, viewer);
}

void ObjectViewerHelper::OnGui() {
    Engine::Gui::SetSkin(DefaultViewer::mSkin);
    // The loop runs over a copy, as a viewer may add or remove viewers while it draws. One removed
    // in the middle of a pass stays alive until the pass ends.
    for (const ViewerPointer& viewer : std::vector(mOnGUIS))
        if (viewer->enabled())
            if (auto* gui = dynamic_cast<IEngineGUI*>(viewer.get())) gui->OnGUI();
}

void ObjectViewerHelper::OnDestroyed() {
    GuiComponent::OnDestroyed();
    // The list is static and would outlive this component, so it is emptied here to release the
    // viewers.
    mOnGUIS.clear();
    mHelper = nullptr;
}
