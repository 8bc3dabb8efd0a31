/*
 * Puts sample objects and data records on screen through the runtime inspector, and runs two small
 * scene aids. A sample component acts once, in OnStarted: it has Inspector::RenderObject build a
 * viewer over a described object and passes it to ObjectViewerHelper, which draws it from then on.
 * With a null object the model makes its own instance; with an address it edits that object in
 * place, so the object has to outlive the viewer. Names given at the viewer registrations tie the
 * custom viewers to the markers that ask for them.
 */
#include "devtools/inspector/InspectorSamples.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "data/BotData.h"
#include "data/Calibration.h"
#include "data/GameData.h"
#include "data/LeagueData.h"
#include "data/QuestData.h"
#include "data/items/CharacterData.h"
#include "data/items/ConsumableData.h"
#include "data/items/WeaponData.h"
#include "engine/assets/DataAsset.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/system/Application.h"

#include <numbers>

DESCRIBE(EditorOnly, FIELDS(_destroyInPlaymode))
DESCRIBE(DrawGizmo, FIELDS(_radius, _color))
DESCRIBE(BuyTest)
DESCRIBE(ChestTest)
DESCRIBE(ViewersSample::SimpleClass2, FIELDS(_int, _string))
DESCRIBE(ViewersSample::SimpleClass, FIELDS(_int, _string, _float, _enum, _enumArray, _object))
DESCRIBE(ViewersSample)
DESCRIBE(CreateCustomViewer::SimpleClass, FIELDS(_int, _string, _float),
         MARKED("Viewer:CreateCustomViewer::CustomStringViewer", _string))
DESCRIBE(CreateCustomViewer)
DESCRIBE(IgnoringMemberPropery::SimpleClass, FIELDS(thisIsString, mInt), PROPERTIES(thisIsInt))
DESCRIBE(IgnoringMemberPropery)
DESCRIBE(SimpleClassWithProperty::SimpleClass, FIELDS(mValue), PROPERTIES(thisIsProperty))
DESCRIBE(SimpleClassWithProperty)
DESCRIBE(SimpleClass, FIELDS(thisIsString_Class, thisIsFloat_Class))
DESCRIBE(SimpleStruct, FIELDS(thisIsString_Struct, thisIsFloat_Struct))
DESCRIBE(SimpleCompoundClass, FIELDS(mClass, mStruct))
DESCRIBE(SimpleStructClass, FIELDS(mClass))
DESCRIBE(DataInspector, FIELDS(_asset))

REGISTER_VIEWER_AS(CreateCustomViewer::CustomObjectViewer, "CreateCustomViewer::CustomObjectViewer");
REGISTER_VIEWER_AS(CreateCustomViewer::CustomStringViewer, "CreateCustomViewer::CustomStringViewer");
// The text must equal a name under which a viewer is registered, here the first of the two above;
// the compiler cannot catch a mismatch.
REGISTER_CLASS_VIEWER(CreateCustomViewer::SimpleClass, "CreateCustomViewer::CustomObjectViewer");

namespace {

constexpr int CirclePoints = 33;

/// Builds the model of a new sample and hands its viewer to the helper, which draws it.
template <class Sample> void Show(OnUpdateValues callback = {}) {
    ObjectViewerHelper::AddGUI(Inspector::RenderObject(TypeOf<Sample>(), nullptr, std::move(callback)));
}

/// The calibration record of an asset of this kind, if it is one.
template <class Asset> bool ShowRecordOf(Engine::DataAsset& asset) {
    auto* receiver = dynamic_cast<Asset*>(&asset);
    if (!receiver) return false;
    // The record is taken by reference below, so it has to be loaded first.
    if (!receiver->HasInfo()) Calibration::InjectPackaged();
    using Record = typename Asset::InfoType;
    // Edits go into the asset's own record, not into a copy, so whoever reads Info() afterwards
    // sees them.
    auto& record = const_cast<Record&>(receiver->Info());
    ObjectViewerHelper::AddGUI(
        Inspector::RenderObject(TypeOf<Record>(), &record, [name = asset.Name()](SerializeValue& value) {
            Log::Info("{}: {} = {}", name, value.fieldName, value.MemberText());
        }));
    return true;
}

} // namespace

// ---- Scene aids ----

void EditorOnly::OnStarted() {
    if (_destroyInPlaymode && Engine::Application::IsPlaying()) Destroy(&GetObject());
}

void EditorOnly::OnFrame() {
    GetObject().SetTag(Tag);
}

void DrawGizmo::OnDrawGizmos() {
    const bool shown = Engine::Application::IsEditor();
    if (!shown) {
        // The circles are hidden, not destroyed, so a later pass in the editor can show them
        // again.
        for (const Ref<Engine::LineRenderer>& circle : _circles)
            if (circle) circle->SetEnabled(false);
        return;
    }
    if (_circles.empty()) {
        for (const char* name : {"Gizmo XY", "Gizmo XZ", "Gizmo YZ"})
            _circles.push_back(Engine::SceneObject::Create(name, &GetObject())->AddComponent<Engine::LineRenderer>());
    }
    const Vector3 centre = GetObject().Position();
    // The pairs stand in the order in which the circles were made: XY, XZ, YZ. Both lists must
    // change together, because the loop matches them by index.
    const std::pair<Vector3, Vector3> planes[] = {
        {Vector3::Right, Vector3::Up}, {Vector3::Right, Vector3::Forward}, {Vector3::Up, Vector3::Forward}};
    for (size_t plane = 0; plane < _circles.size(); ++plane) {
        Engine::LineRenderer& circle = *_circles[plane];
        std::vector<Vector3> points;
        for (int i = 0; i < CirclePoints; ++i) {
            // For example, i = 8 is a quarter turn: with radius 1, the XY circle is then at centre
            // + Up.
            const float angle = 2 * std::numbers::pi_v<float> * i / (CirclePoints - 1);
            points.push_back(centre + (planes[plane].first * std::cos(angle) + planes[plane].second * std::sin(angle)) *
                                          _radius);
        }
        circle.SetPoints(std::move(points));
        circle.SetColor(_color);
        circle.SetWidth(0.02f);
        circle.SetEnabled(true);
    }
}

// ---- Samples ----

void ViewersSample::OnStarted() {
    // Class scope is searched first, so this is ViewersSample::SimpleClass and not the global
    // struct of that name.
    Show<SimpleClass>();
}

void CreateCustomViewer::OnStarted() {
    Show<SimpleClass>();
}

void CreateCustomViewer::CustomObjectViewer::OnGUI() {
    using Engine::Gui::Label;
    Label("This is custom viewer for " + mFieldName);
    Label("With total members " + std::to_string(mTarget->serializeValues().size()));
    for (const auto& value : mTarget->serializeValues()) Label(value->fieldName + "=" + value->MemberText());
    Label("_____________________________");
    Label("ORIGINAL VIEWER RENDERING");
    // The base draws the usual foldout and fields; without this call only the labels above would
    // appear.
    ObjectViewer::OnGUI();
}

void CreateCustomViewer::CustomStringViewer::OnGUI() {
    Engine::Gui::Label("Custom String Viewer " + mValue->fieldName + "=" + mValue->MemberText());
}

void IgnoringMemberPropery::OnStarted() {
    Show<SimpleClass>();
}

void SimpleClassWithProperty::OnStarted() {
    Show<SimpleClass>(OnUpdateValue);
}

void SimpleClassWithProperty::OnUpdateValue(SerializeValue& value) {
    Log::Info("SimpleClass.{}={}", value.fieldName, value.MemberText());
}

void SimpleStructClass::OnStarted() {
    // The viewer works on this component's own record. The class field in it starts empty, so the
    // model shows an instance that it made, with "sample string" and 100, and gives that to the
    // field on the first write back.
    ObjectViewerHelper::AddGUI(Inspector::RenderObject(TypeOf<SimpleCompoundClass>(), &mClass, OnUpdateValue));
}

void SimpleStructClass::OnUpdateValue(SerializeValue& value) {
    Log::Info("Value was changed {} = {}", value.fieldName, value.MemberText());
}

void DataInspector::OnStarted() {
    Engine::DataAsset& asset = *_asset;
    // The tests stop at the first kind that fits; an asset of none of these kinds is shown by its
    // own fields.
    if (ShowRecordOf<CharacterData>(asset) || ShowRecordOf<WeaponData>(asset) || ShowRecordOf<ConsumableData>(asset) ||
        ShowRecordOf<GameData>(asset) || ShowRecordOf<BotData>(asset) || ShowRecordOf<LeagueData>(asset) ||
        ShowRecordOf<QuestData>(asset))
        return;
    ObjectViewerHelper::AddGUI(Inspector::RenderObject(asset.Type(), asset.Address()));
}
