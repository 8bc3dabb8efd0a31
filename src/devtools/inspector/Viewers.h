#pragma once
#include "devtools/inspector/Inspector.h"

// The inspector's viewers, one for each kind of field. `Inspector::GetFieldViewer` picks them by kind or by marker.
// An edit of a scalar row goes into the model's cache and on into the member.

/// A scalar viewer: one row for the value, under the viewer's own key.
class ScalarViewer : public DefaultViewer {
protected:
    /// Writes the cache into the member.
    void Apply();
    /// The text row of the value; an edit that `parse` accepts is applied. `parse` fills the cache.
    void TextRow(float indent, const std::string& shown, const std::function<bool(const std::string&)>& parse);
    /// The row of an optional value: its text or "null", and an edit to either.
    template <class T>
    void NullableRow(std::optional<T>& cache, const std::function<std::string(T)>& show,
                     const std::function<std::optional<T>(std::string_view)>& parse);
};

class IntViewer final : public ScalarViewer {
public:
    void OnGUI() override;
};

class FloatViewer final : public ScalarViewer {
public:
    void OnGUI() override;
};

class BoolViewer final : public ScalarViewer {
public:
    void OnGUI() override;
};

class StringViewer final : public ScalarViewer {
public:
    void Initialize(SerializeValue* value, IValueViewer* parent) override;
    void OnGUI() override;

    int mHash = 0;
};

class EnumViewer final : public ScalarViewer {
public:
    void Initialize(SerializeValue* value, IValueViewer* parent) override;
    void OnGUI() override;

    std::vector<std::string> mEnumsSTR;
};

class NullableIntViewer final : public ScalarViewer {
public:
    void OnGUI() override;
};

class NullableFloatViewer final : public ScalarViewer {
public:
    void OnGUI() override;
};

class NullableDoubleViewer final : public ScalarViewer {
public:
    void OnGUI() override;
};

class NullableBoolViewer final : public ScalarViewer {
public:
    void OnGUI() override;
};

class TimeSpanViewer final : public ScalarViewer {
public:
    void OnGUI() override;
};

/// The member's text, followed in every pass; for ids.
class UniqueIdViewer final : public DefaultViewer {
public:
    void OnGUI() override;
};

/// A text chosen from the marker's list.
class StringViewer2 : public DefaultViewer {
public:
    void Initialize(SerializeValue* value, IValueViewer* parent) override;
    void OnGUI() override;
    virtual void InitChoices();

    std::vector<std::string> mChoices;
    int mIndex = 0;
};

/// The shared shape of the array viewers: a foldout, an "Elements" row and one row per element.
class ArrayViewer : public DefaultViewer {
public:
    void Initialize(SerializeValue* value, IValueViewer* parent) override;

    int mHashCode = 0;
    int l = 0;

protected:
    /// Draws the foldout and the count row; false while folded. Gives the count asked for in `count`.
    bool Header(float indent, int& count);
    /// Writes the whole array into the member.
    void WriteBack();
    /// The count row and one number row for each element, for number arrays.
    template <class T> void NumberRows(std::vector<T>& values, T (*field)(float, std::string_view, T, int));
    /// The count row, changed with Return, and the rows of the element models' viewers, rebuilt on a new count.
    template <class V> void ModelRows(std::vector<std::shared_ptr<V>>& viewers, const std::function<void()>& rebuild);
    int ElementKey(int index) const { return mHashCode + 2 + index; }
};

class IntArrayViewer1 final : public ArrayViewer {
public:
    void OnGUI() override;
};

class FloatArrayViewer1 final : public ArrayViewer {
public:
    void OnGUI() override;
};

class BooleanArrayViewer1 final : public ArrayViewer {
public:
    void OnGUI() override;
};

class StringArrayViewer1 final : public ArrayViewer {
public:
    void OnGUI() override;
};

/// One text row for each element model; the count changes with Return.
class EnumArrayViewer : public ArrayViewer {
public:
    void Initialize(SerializeValue* value, IValueViewer* parent) override;
    void OnGUI() override;
    void InitViewers();

    std::vector<std::shared_ptr<StringViewer>> mViewers;

private:
    std::vector<std::unique_ptr<SerializeValue>> _elements;
};

class UniqueIdArrayViewer final : public EnumArrayViewer {};

class ObjectArrayViewer1 final : public ArrayViewer {
public:
    void Initialize(SerializeValue* value, IValueViewer* parent) override;
    void OnGUI() override;
    void InitViewers();

    std::vector<std::shared_ptr<ObjectViewer>> mViewers;
};

/// One element at a time, with a pager.
class ObjectArrayViewer2 final : public DefaultViewer {
public:
    void Initialize(SerializeValue* value, IValueViewer* parent) override;
    void OnGUI() override;
    void SetIndex(int index);
    void MoveFirst() { SetIndex(0); }
    void MovePrevious() { SetIndex(mCurrentIndex - 1); }
    void MoveNext() { SetIndex(mCurrentIndex + 1); }
    void MoveLast() { SetIndex(Count()); }
    void Add();
    void Delete();

    int mHashCode = 0;
    int mCurrentIndex = -1;
    std::vector<ViewerPointer> mGUIS;

private:
    int Count() const;
};

class DictionaryViewer final : public DefaultViewer {
public:
    void Initialize(SerializeValue* value, IValueViewer* parent) override;
    void OnGUI() override;
    void InitViewers();

    int mHashCode = 0;
    std::vector<std::shared_ptr<ObjectViewer>> mViewers;
};
