#pragma once
#include "devtools/inspector/Inspector.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Engine {
class DataAsset;
class LineRenderer;
} // namespace Engine

// Small developer aids for scenes, and the samples of the runtime inspector (the scene "Inspector").

/// Field markers for the field drawers of tools: a value shown but not edited, and an enumeration edited as flags.
inline constexpr const char* ReadOnlyAttribute = "ReadOnly";
inline constexpr const char* EnumFlagsAttribute = "EnumFlags";

/// An object for editing only: in a playing game it removes itself, unless told not to.
class EditorOnly final : public Engine::Component {
    ENGINE_COMPONENT(EditorOnly)

public:
    static constexpr const char* Tag = "EditorOnly";

    void OnStarted() override;
    void OnFrame() override;

private:
    bool _destroyInPlaymode = true;
};

/// A wire sphere around its object, drawn while the game runs as an editor.
class DrawGizmo final : public Engine::Component {
    ENGINE_COMPONENT(DrawGizmo)

public:
    void OnFrame() override { OnDrawGizmos(); }
    void OnDrawGizmos();

private:
    float _radius = 1;
    Color _color = Color::White;

    std::vector<Ref<Engine::LineRenderer>> _circles;
};

/// Markers for test scenes, with no data or behaviour.
class BuyTest final : public Engine::Component {
    ENGINE_COMPONENT(BuyTest)
};
class ChestTest final : public Engine::Component {
    ENGINE_COMPONENT(ChestTest)
};

/// A viewer for each kind of field.
class ViewersSample final : public Engine::Component {
    ENGINE_COMPONENT(ViewersSample)

public:
    enum class SampleEnum { Type1 = 0, Type2 = 1, Type3 = 2 };
    struct SimpleClass2 {
        DESCRIBED(SimpleClass2)
        int _int = 0;
        std::string _string;
    };
    struct SimpleClass {
        DESCRIBED(SimpleClass)
        int _int = 0;
        std::string _string;
        float _float = 0;
        SampleEnum _enum = SampleEnum::Type1;
        std::vector<SampleEnum> _enumArray;
        std::shared_ptr<SimpleClass2> _object;
    };

    void OnStarted() override;
};
ENUM_NAMES(ViewersSample::SampleEnum, Type1, Type2, Type3)

/// A class and a field with viewers of their own.
class CreateCustomViewer final : public Engine::Component {
    ENGINE_COMPONENT(CreateCustomViewer)

public:
    struct SimpleClass {
        DESCRIBED(SimpleClass)
        int _int = 3;
        std::string _string = "this is string";
        float _float = 10;
    };
    class CustomObjectViewer final : public ObjectViewer {
    public:
        void OnGUI() override;
    };
    class CustomStringViewer final : public DefaultViewer {
    public:
        void OnGUI() override;
    };

    void OnStarted() override;
};

/// Properties are not listed, only fields.
class IgnoringMemberPropery final : public Engine::Component {
    ENGINE_COMPONENT(IgnoringMemberPropery)

public:
    struct SimpleClass {
        DESCRIBED(SimpleClass)
        std::string thisIsString;
        int mInt = 0;
        int thisIsInt() const { return mInt; }
        void SetthisIsInt(int value) { mInt = value; }
    };

    void OnStarted() override;
};

/// Changes are reported to a callback.
class SimpleClassWithProperty final : public Engine::Component {
    ENGINE_COMPONENT(SimpleClassWithProperty)

public:
    struct SimpleClass {
        DESCRIBED(SimpleClass)
        int mValue = 1;
        int thisIsProperty() const { return mValue; }
        void SetthisIsProperty(int value) { mValue = value; }
    };

    void OnStarted() override;
    static void OnUpdateValue(SerializeValue& value);
};

struct SimpleClass {
    DESCRIBED(SimpleClass)
    // NOLINTBEGIN(readability-identifier-naming): the design's names
    std::string thisIsString_Class = "sample string";
    float thisIsFloat_Class = 100;
    // NOLINTEND(readability-identifier-naming)
};

struct SimpleStruct {
    DESCRIBED(SimpleStruct)
    // NOLINTBEGIN(readability-identifier-naming): the design's names
    std::string thisIsString_Struct;
    float thisIsFloat_Struct = 0;
    // NOLINTEND(readability-identifier-naming)
};

struct SimpleCompoundClass {
    DESCRIBED(SimpleCompoundClass)
    std::shared_ptr<SimpleClass> mClass;
    SimpleStruct mStruct;
};

/// A record held by a component, with an empty class field and a value-type field.
class SimpleStructClass final : public Engine::Component {
    ENGINE_COMPONENT(SimpleStructClass)

public:
    void OnStarted() override;
    static void OnUpdateValue(SerializeValue& value);

    SimpleCompoundClass mClass;
};

/// Shows the calibration record of a data asset, with the viewers that its fields are marked with.
class DataInspector final : public Engine::Component {
    ENGINE_COMPONENT(DataInspector)

public:
    void OnStarted() override;

private:
    Ref<Engine::DataAsset> _asset;
};
