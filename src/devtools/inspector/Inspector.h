#pragma once
#include "devtools/inspector/SerializeModel.h"
#include "engine/render/Gui.h"

#include <map>

// The runtime object inspector: any described object as a tree of viewers drawn with the immediate-mode calls.

class IValueViewer;

/// What a viewer shows, and whether it draws.
class IValueViewer {
public:
    virtual ~IValueViewer() = default;
    virtual SerializeValue* target() const = 0;
    virtual bool enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void Initialize(SerializeValue* value, IValueViewer* parent) = 0;
};

/// Draws one pass of the immediate-mode interface.
class IEngineGUI {
public:
    virtual ~IEngineGUI() = default;
    virtual void OnGUI() = 0;
};

using ViewerPointer = std::shared_ptr<IValueViewer>;

/// A viewer chosen for a field or a class by a marker rather than by the field's kind. On a field it is the field
/// marker "Viewer:Name", with choices after bars: "Viewer:StringViewer2|Low|High". A class gets one through
/// `REGISTER_CLASS_VIEWER`.
struct ViewerAttribute {
    std::string viewerType;
    std::vector<std::string> viewerParams;

    /// The field's first viewer marker, if it has one.
    static std::optional<ViewerAttribute> Of(const SerializeValue& value);
    /// The marker of the type or of the nearest base that has one.
    static std::optional<ViewerAttribute> Of(const TypeInfo& type);
};

/// The base of every viewer, with the drawing operations and the caches that they share.
class DefaultViewer : public IValueViewer, public IEngineGUI {
public:
    enum class eNavigate { // NOLINT(readability-identifier-naming): the design's names
        MoveFirst = 0,
        Previous = 1,
        SetIndex = 2,
        Next = 3,
        MoveLast = 4,
        Add = 5,
        Delete = 6,
        Nothing = 7
    };
    struct NavigateResult {
        eNavigate navigation = eNavigate::Nothing;
        int index = 0;
    };
    using GUIDelegate = std::function<void()>;

    /// The indent of a nested block, in pixels.
    static constexpr float SPACING = 15;

    DefaultViewer();
    SerializeValue* target() const override { return mValue; }
    bool enabled() const override { return mIsEnabled; }
    void SetEnabled(bool enabled) override { mIsEnabled = enabled; }
    void Initialize(SerializeValue* value, IValueViewer* parent) override;
    void OnGUI() override {}
    /// Distinct for distinct live viewers; the key, with small offsets, of this viewer's rows and foldouts.
    int HashCode() const { return _hashCode; }

    /// One labelled row, which rows of the same key share. It shows `text` and gives it back, unless the player
    /// has typed into the row since `text` last changed: then it shows and gives back what was typed.
    static std::string StringField(float indent, std::string_view label, const std::string& text, int id,
                                   bool isValue = false);
    /// A number in a row. It gives back `value` unless the row has been edited to another number.
    static int IntField(float indent, std::string_view label, int value, int id);
    static float FloatField(float indent, std::string_view label, float value, int id);
    static std::string NicifyVariableName(std::string name) { return name; }
    static void RenderWithIndent(float indent, const GUIDelegate& body);
    /// A one-line chooser; gives the chosen index.
    static int StringList(std::string_view label, const std::vector<std::string>& labels, int current, float indent);
    /// The pager of a list.
    static NavigateResult Navigator(int current, int count);
    static bool Foldout(std::string_view label, int id);

    /// The texts that rows show, and the open states of foldouts, by key. They live as long as the program.
    /// Loaded once, by the first viewer made; empty until then, or when the game carries no skin.
    static Ref<Engine::GuiSkin> mSkin;
    static std::map<int, std::string> mSTRCache;
    static std::map<int, bool> mFoldCache;
    static bool mTmpBool;

protected:
    SerializeValue* mValue = nullptr;
    bool mIsEnabled = true;

private:
    int _hashCode;
};

/// One model object, as a foldout of its fields' viewers.
class ObjectViewer : public DefaultViewer {
public:
    void Initialize(SerializeValue* value, IValueViewer* parent) override;
    void Initialize(std::string fieldName, SerializeObject* modelObject, IValueViewer* parent);
    /// Makes the child viewers, once.
    void Init();
    void OnGUI() override;

    const Vector2& renderRegion() const { return mLocation; }
    /// A position other than (0, 0) draws the viewer in an area of its own there.
    void SetRenderRegion(Vector2 location);

    std::vector<ViewerPointer> guis;
    IValueViewer* mParent = nullptr;
    bool mIsInit = false;
    SerializeObject* mTarget = nullptr;
    std::string mFieldName;
    int mHash = 0;
    Vector2 mLocation;
    bool mRenderRegion = false;

protected:
    /// The foldout and the children, without the area.
    void DrawFields();
};

namespace Inspector {

/// The root viewer of an object. It owns the object's model.
ViewerPointer RenderObject(const TypeInfo& type, void* object, OnUpdateValues callback = {});
/// The viewer of a field, by its marker or its kind; null for a field that is not shown.
ViewerPointer GetFieldViewer(SerializeValue* value, IValueViewer* parentViewer);
/// One entry for each value of the model object, null for those not shown.
std::vector<ViewerPointer> GetAllViewers(SerializeObject* modelObject, IValueViewer* parentViewer);

using ViewerFactory = ViewerPointer (*)();
bool RegisterViewer(const char* name, ViewerFactory make);
bool RegisterClassViewer(const std::type_info& type, const char* viewer);

} // namespace Inspector

#define REGISTER_VIEWER(Type)                                                                                          \
    static const bool JOIN_TOKENS(viewer, __COUNTER__) =                                                               \
        ::Inspector::RegisterViewer(#Type, []() -> ViewerPointer { return std::make_shared<Type>(); })
#define REGISTER_VIEWER_AS(Type, name)                                                                                 \
    static const bool JOIN_TOKENS(viewer, __COUNTER__) =                                                               \
        ::Inspector::RegisterViewer(name, []() -> ViewerPointer { return std::make_shared<Type>(); })
/// Gives a described class a viewer of its own, as its marker.
#define REGISTER_CLASS_VIEWER(Type, viewerName)                                                                        \
    static const bool JOIN_TOKENS(classViewer, __COUNTER__) = ::Inspector::RegisterClassViewer(typeid(Type), viewerName)

/// Draws the viewers that are handed to it, in every pass of the immediate-mode interface.
class ObjectViewerHelper final : public Engine::GuiComponent {
    ENGINE_COMPONENT(ObjectViewerHelper)

public:
    static void CreateIfNotExist();
    /// The helper keeps the viewer alive while it is registered.
    static void AddGUI(ViewerPointer viewer);
    static void RemoveGUI(const ViewerPointer& viewer);
    static const std::vector<ViewerPointer>& Registered() { return mOnGUIS; }

    void OnGui() override;
    void OnDestroyed() override;

private:
    static std::vector<ViewerPointer> mOnGUIS;
    static Ref<ObjectViewerHelper> mHelper;
};
