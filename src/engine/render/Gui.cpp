/*
 * Runs the `OnGui` of enabled components through Dear ImGui and copies the triangles that come out
 * into an overlay `FlatDrawing`. `RunGui` makes the session when it finds an enabled component and
 * deletes it when it finds none. During `OnGui`, the `Gui` functions reach that session through
 * `Current`, which throws at other times. Controls are placed by a stack of open groups, and each
 * one's rectangle is noted for `LastFrameItems`. The library measures down from the top of the
 * screen and the engine up from the bottom, so positions are flipped on the way in and out.
 */
#include "engine/render/Gui.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "engine/input/Input.h"
#include "engine/render/FlatDrawing.h"
#include "engine/render/GuiSkin.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Time.h"

#include <array>
#include <imgui/imgui.h>
#include <imgui/imgui_stdlib.h>

namespace Engine {

DESCRIBE(GuiComponent)

namespace {

constexpr float FlexibleSpacePixels = 24;
constexpr float DefaultFieldWidth = 80;
constexpr ImGuiWindowFlags BareWindow =
    ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove;

// The session's constructor maps the library's keys to these engine keys, and `FeedInput` reports
// them under the same numbers, so both must walk this one table.
constexpr std::pair<ImGuiKey, Key> EditingKeys[] = {
    {ImGuiKey_LeftArrow, Key::Left}, {ImGuiKey_RightArrow, Key::Right},    {ImGuiKey_Home, Key::Home},
    {ImGuiKey_End, Key::End},        {ImGuiKey_Backspace, Key::Backspace}, {ImGuiKey_Delete, Key::Delete},
    {ImGuiKey_Enter, Key::Return},   {ImGuiKey_Escape, Key::Escape}};

struct Group {
    enum class Kind { Area, Row, Column };

    Kind kind;
    Gui::Style style = Gui::Style::Plain;
    // True until `PlaceNext` places the group's first item, which must not be joined to whatever
    // came before the group.
    bool isEmpty = true;
};

/// The library's context and what it draws; it lives while any `GuiComponent` is enabled.
class Session {
public:
    Session();
    ~Session() { ImGui::DestroyContext(); }

    void RunFrame(const std::vector<Ref<GuiComponent>>& components);
    void Open(Group group);
    void Close();
    /// Moves to where the next item of the open group goes.
    void PlaceNext();
    /// Places a control, and returns its label with an identity attached.
    std::string NextControl(std::string_view text);
    bool IsInRow() const { return !_groups.empty() && _groups.back().kind == Group::Kind::Row; }
    // Numbered afresh each frame, so an area keeps its window, and with it its scrolling, only
    // while the areas opened before it stay the same in number.
    std::string NextAreaName() { return fmt::format("area {}", _areas++); }

    /// Notes the control just drawn.
    void Record(std::string_view text);

    // Used up by the next control, labels included; when empty, the control is known by its
    // number.
    std::string nextName;
    Ref<GuiSkin> skin;
    bool returnTaken = false;
    bool isInFrame = false;
    std::vector<Gui::Item> lastItems;

private:
    void FeedInput();
    void Run(GuiComponent& component);
    void CopyDrawing(const ImDrawData& data);

    PixelTexture _font;
    FlatDrawing _drawing;
    std::vector<Group> _groups;
    std::vector<Gui::Item> _items;
    int _controls = 0;
    int _areas = 0;
    /// Whether everything went into areas last time, leaving the corner of the screen empty.
    bool _wasBlank = true;
};

std::vector<Ref<GuiComponent>> enabledComponents;
Session* session = nullptr;

Session::Session() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Without a file name the library neither loads nor saves window settings.
    io.IniFilename = nullptr;
    for (const auto& [theirs, ours] : EditingKeys) io.KeyMap[theirs] = static_cast<int>(ours);

    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    Picture font(width, height);
    // The atlas owns `pixels`, so they are copied into a picture of the engine's own.
    std::memcpy(font.pixels.data(), pixels, font.pixels.size() * sizeof(Picture::Pixel));
    _font.SetPicture(std::move(font));
    // The highest order there is, so that no overlay of a lower order is drawn over it.
    _drawing.order = std::numeric_limits<int>::max();
}

void Session::FeedInput() {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(Screen::Width(), Screen::Height());
    // The library needs a time step above zero, which a frame without measured time would not
    // give.
    io.DeltaTime = std::max(Time::UnscaledDelta(), 1e-4f);
    // With a screen 600 high, a mouse 100 above the bottom is 500 below the top.
    io.MousePos = {Input::MousePosition().x, io.DisplaySize.y - Input::MousePosition().y};
    io.MouseDown[0] = Input::IsHeld(MouseButton::Left);
    io.MouseWheel = Input::Wheel().y;
    io.AddInputCharactersUTF8(Input::TypedText().c_str());
    for (const auto& [theirs, ours] : EditingKeys) io.KeysDown[static_cast<int>(ours)] = Input::IsHeld(ours);
}

void Session::RunFrame(const std::vector<Ref<GuiComponent>>& components) {
    FeedInput();
    _controls = _areas = 0;
    returnTaken = false;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos({0, 0});
    ImGui::Begin("screen", nullptr,
                 BareWindow | ImGuiWindowFlags_AlwaysAutoResize | (_wasBlank ? ImGuiWindowFlags_NoBackground : 0));
    const float top = ImGui::GetCursorPosY();
    isInFrame = true;
    // Each reference is tested just before its turn, as an earlier component's `OnGui` may have
    // destroyed or disabled it.
    for (const Ref<GuiComponent> component : components)
        if (component && component->IsActiveAndEnabled()) Run(*component);
    isInFrame = false;
    lastItems = std::exchange(_items, {});
    // The cursor still at its starting height means that nothing was laid out in the screen window
    // itself; the next frame then hides its background.
    _wasBlank = ImGui::GetCursorPosY() == top;
    ImGui::End();
    ImGui::Render();
    CopyDrawing(*ImGui::GetDrawData());
}

void Session::Run(GuiComponent& component) {
    // Taken before the call, so that the log can still name the component if `OnGui` destroys its
    // object.
    const std::string path = component.GetObject().Path();
    try {
        component.OnGui();
    } catch (...) {
        Log::Fault("OnGui of " + path);
    }
    while (!_groups.empty()) Close();
    // Each component starts without a skin. The groups it left open, by throwing or by a missing
    // end, are closed first, while their borders can still use it.
    skin = nullptr;
}

// Must directly follow the library call that made the item, as it reads the rectangle of the last
// one.
void Session::Record(std::string_view text) {
    const float height = ImGui::GetIO().DisplaySize.y;
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    // An item scrolled out of its area is not shown.
    if (!ImGui::IsItemVisible()) return;
    // The edges swap as they flip: on a screen 600 high, an item from 10 to 30 below the top spans
    // 570 to 590 above the bottom.
    _items.push_back({std::string(text), Rect::FromMinMax({min.x, height - max.y}, {max.x, height - min.y})});
}

void Session::PlaceNext() {
    if (_groups.empty()) return;
    Group& group = _groups.back();
    // The library moves down after each item by itself, so only a row's second and later items
    // need moving back up beside the one before.
    if (!std::exchange(group.isEmpty, false) && group.kind == Group::Kind::Row) ImGui::SameLine();
}

std::string Session::NextControl(std::string_view text) {
    PlaceNext();
    const std::string name = std::exchange(nextName, {});
    // The library identifies a control by what follows "###" alone, so its text may change without
    // losing focus or state. The first unnamed control, "Save", becomes "Save###0"; named "ok", it
    // becomes "Save###named ok". Unnamed ones depend on being drawn in the same order each frame.
    return name.empty() ? fmt::format("{}###{}", text, _controls++) : fmt::format("{}###named {}", text, name);
}

void Session::Open(Group group) {
    // A row or column is itself an item of the group around it, so it is placed before it is
    // pushed. An area is a window of its own, already begun by `BeginArea`, and takes no place.
    if (group.kind != Group::Kind::Area) {
        PlaceNext();
        ImGui::BeginGroup();
    }
    _groups.push_back(group);
}

// Closes the innermost group, whatever its kind, so ends must come in the reverse order of their
// beginnings.
void Session::Close() {
    if (_groups.empty()) throw Error(ErrorKind::InvalidOperation, "No row, column or area is open");
    const Group group = _groups.back();
    _groups.pop_back();
    if (group.kind == Group::Kind::Area) return ImGui::End();
    ImGui::EndGroup();
    if (group.style != Gui::Style::Box) return;
    // After `EndGroup` the whole group counts as the last item, so this is the box around all it
    // holds.
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    const Color border = skin ? skin->box.border : Color::Clear;
    ImGui::GetWindowDrawList()->AddRect({min.x - 2, min.y - 2}, {max.x + 2, max.y + 2},
                                        border.a > 0
                                            ? ImGui::GetColorU32(ImVec4(border.r, border.g, border.b, border.a))
                                            : ImGui::GetColorU32(ImGuiCol_Border));
}

void Session::CopyDrawing(const ImDrawData& data) {
    const float height = data.DisplaySize.y;
    int count = 0;
    for (const ImDrawList* list : std::span(data.CmdLists, data.CmdListsCount)) {
        for (const ImDrawCmd& command : list->CmdBuffer) {
            // Only grows here, so batches from the last frame are refilled in place; the surplus
            // is dropped after the loop.
            _drawing.SetBatchCount(std::max(count + 1, _drawing.BatchCount()));
            FlatDrawing::Batch& batch = _drawing.BatchAt(count++);
            const ImVec4 clip = command.ClipRect;
            batch.texture = _font;
            // The clip holds two corners, the scissor a corner and a size: at height 600, (10, 20,
            // 110, 70) becomes (10, 530, 100, 50).
            batch.scissor = PixelRect(clip.x, height - clip.w, clip.z - clip.x, clip.w - clip.y);
            MeshData& mesh = batch.mesh.Edit();
            mesh.Clear();
            for (const ImDrawIdx index : std::span(list->IdxBuffer.Data + command.IdxOffset, command.ElemCount)) {
                const ImDrawVert& vertex = list->VtxBuffer[index];
                // Each index gets a vertex of its own, so the mesh holds just what this command
                // draws from the buffer that its list shares.
                mesh.indices.push_back(mesh.vertices.size());
                mesh.vertices.push_back({.position = {vertex.pos.x, height - vertex.pos.y, 0},
                                         .color = vertex.col,
                                         .uv = {vertex.uv.x, vertex.uv.y}});
            }
        }
    }
    _drawing.SetBatchCount(count);
}

void EndSession() {
    delete std::exchange(session, nullptr);
}

void RunGui() {
    if (enabledComponents.empty()) return EndSession();
    if (!session) session = new Session;
    // Passes a copy, as `OnGui` may enable or disable components and so change the list during the
    // walk.
    session->RunFrame(std::vector(enabledComponents));
}

Session& Current() {
    if (!session || !session->isInFrame) throw Error(ErrorKind::InvalidOperation, "Gui calls belong inside OnGui");
    return *session;
}

/// The width of a control whose natural width is `natural`.
float Fit(float natural, Gui::Limits limits) {
    // A `maxWidth` of zero sets no upper limit: a natural 50 with a minimum of 80 gives 80, and
    // 300 with a maximum of 200 gives 200.
    return Math::Clamp(natural, limits.minWidth, limits.maxWidth > 0 ? limits.maxWidth : Math::MaxFloat);
}

float WidthOf(std::string_view text) {
    return ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
}

/// Paints the controls drawn while it lives in one style of the current skin; without a skin it does nothing.
/// `backgrounds` are the library's colours for the rest, hover and press of that kind of control.
class SkinStyle {
public:
    SkinStyle(GuiSkinStyle GuiSkin::* style,
              std::array<ImGuiCol, 3> backgrounds = {ImGuiCol_COUNT, ImGuiCol_COUNT, ImGuiCol_COUNT}) {
        const Ref<GuiSkin> skin = Current().skin;
        if (!skin) return;
        const GuiSkinStyle& painted = (*skin).*style;
        Push(ImGuiCol_Text, painted.text);
        Push(ImGuiCol_Border, painted.border);
        const Color rest = painted.background;
        // A hover or press colour with no alpha counts as unset and falls back to the rest colour.
        const Color states[] = {rest, painted.hover.a > 0 ? painted.hover : rest,
                                painted.press.a > 0 ? painted.press : rest};
        for (size_t index = 0; index < backgrounds.size(); ++index)
            if (backgrounds[index] != ImGuiCol_COUNT) Push(backgrounds[index], states[index]);
    }
    // Pops exactly as many colours as were pushed, which is none without a skin.
    ~SkinStyle() { ImGui::PopStyleColor(_pushed); }
    SkinStyle(const SkinStyle&) = delete;
    SkinStyle& operator=(const SkinStyle&) = delete;

private:
    void Push(ImGuiCol slot, Color color) {
        // A clear border leaves the library's own border colour in force.
        if (slot == ImGuiCol_Border && color.a == 0) return;
        ImGui::PushStyleColor(slot, ImVec4(color.r, color.g, color.b, color.a));
        ++_pushed;
    }

    int _pushed = 0;
};

ENGINE_SYSTEM(Layout, RunGui)
ENGINE_ON_RESET(EndSession)

} // namespace

void GuiComponent::OnEnabled() {
    enabledComponents.push_back(this);
}

void GuiComponent::OnDisabled() {
    // Drops dead references along with this one.
    std::erase_if(enabledComponents, [this](Ref<GuiComponent> component) { return !component || component == this; });
}

namespace Gui {

void BeginArea(Rect area) {
    const std::string name = Current().NextAreaName();
    // `area` is measured from the top left and passed on unflipped, unlike the rectangles of
    // recorded items.
    ImGui::SetNextWindowPos({area.x, area.y});
    ImGui::SetNextWindowSize({area.width, area.height});
    ImGui::Begin(name.c_str(), nullptr, BareWindow | ImGuiWindowFlags_HorizontalScrollbar);
    Current().Open({Group::Kind::Area});
}

void EndArea() {
    Current().Close();
}

void BeginRow(Style style) {
    Current().Open({Group::Kind::Row, style});
}

void EndRow() {
    Current().Close();
}

void BeginColumn(Style style) {
    Current().Open({Group::Kind::Column, style});
}

void EndColumn() {
    Current().Close();
}

void Space(float pixels) {
    Current().PlaceNext();
    // Runs along the open group: sideways in a row, downwards in a column, an area or no group.
    ImGui::Dummy(Current().IsInRow() ? ImVec2(pixels, 0) : ImVec2(0, pixels));
}

void FlexibleSpace() {
    Space(FlexibleSpacePixels);
}

void SetSkin(Ref<GuiSkin> skin) {
    Current().skin = skin;
}

void Label(std::string_view text, Limits limits) {
    const SkinStyle painted(&GuiSkin::label);
    // Called for placing and counting alone; the text is drawn directly and needs no identity. It
    // must come before the cursor is read.
    Current().NextControl(text);
    const float width = Fit(WidthOf(text), limits);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec4 clip{at.x, at.y, at.x + width, at.y + ImGui::GetFrameHeight()};
    ImGui::GetWindowDrawList()->AddText(nullptr, 0, {at.x, at.y + ImGui::GetStyle().FramePadding.y},
                                        ImGui::GetColorU32(ImGuiCol_Text), text.data(), text.data() + text.size(), 0,
                                        &clip);
    // Drawing text directly takes up no room, so this reserves it and gives `Record` an item to
    // measure.
    ImGui::Dummy({width, ImGui::GetFrameHeight()});
    Current().Record(text);
}

bool Button(std::string_view text, Limits limits) {
    const SkinStyle painted(&GuiSkin::button, {ImGuiCol_Button, ImGuiCol_ButtonHovered, ImGuiCol_ButtonActive});
    const std::string label = Current().NextControl(text);
    // Zero lets the library choose the height; a limit can only lower it.
    const float height = limits.maxHeight > 0 ? std::min(limits.maxHeight, ImGui::GetFrameHeight()) : 0;
    const bool pressed =
        ImGui::Button(label.c_str(), {Fit(WidthOf(text) + 2 * ImGui::GetStyle().FramePadding.x, limits), height});
    Current().Record(text);
    return pressed;
}

bool Toggle(bool value, std::string_view text, Style style, Limits limits) {
    if (style != Style::Foldout) {
        const SkinStyle painted(&GuiSkin::button, {ImGuiCol_FrameBg, ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive});
        ImGui::Checkbox(Current().NextControl(text).c_str(), &value);
        Current().Record(text);
        return value;
    }
    const SkinStyle painted(&GuiSkin::foldout, {ImGuiCol_Header, ImGuiCol_HeaderHovered, ImGuiCol_HeaderActive});
    const std::string shown = fmt::format("{} {}", value ? '-' : '+', text);
    const std::string label = Current().NextControl(shown);
    const bool changed = ImGui::Selectable(label.c_str(), value, 0, {Fit(WidthOf(shown), limits), 0});
    Current().Record(shown);
    // The library reports a click, not the new state, so a click flips `value`: open and clicked
    // gives false, open and left alone gives true.
    return changed != value;
}

std::string TextField(std::string text, Limits limits) {
    const SkinStyle painted(&GuiSkin::textField, {ImGuiCol_FrameBg, ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive});
    const std::string label = Current().NextControl("");
    ImGui::SetNextItemWidth(Fit(DefaultFieldWidth, limits));
    // Edits the local copy, so the caller must keep the returned text and pass it in next frame.
    ImGui::InputText(label.c_str(), &text);
    Current().Record(text);
    return text;
}

void NameNextControl(std::string name) {
    Current().nextName = std::move(name);
}

const std::vector<Item>& LastFrameItems() {
    static const std::vector<Item> none;
    return session ? session->lastItems : none;
}

bool TakeReturnKey() {
    // The first caller in a frame to ask after a press gets the key; later ones are told false
    // until `RunFrame` clears the flag.
    return Input::WasPressed(Key::Return) && !std::exchange(Current().returnTaken, true);
}

} // namespace Gui
} // namespace Engine
