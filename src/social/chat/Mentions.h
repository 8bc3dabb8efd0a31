#pragma once
#include "core/Singleton.h"
#include "core/UniqueId.h"
#include "engine/ui/InputField.h"

#include <map>
#include <optional>
#include <vector>

/// A player who can be mentioned.
class Mentionable {
public:
    virtual ~Mentionable() = default;
    virtual UniqueId PublicId() const = 0;
    virtual std::string Name() const = 0;
};

namespace Vexlo::Modules::Mentions {
class VexloMentionsInputField;
}

/// The players that a message may mention, and the ids that go with a message. None are offered yet.
namespace MentionController {

struct MockMention final : Mentionable {
    MockMention(UniqueId publicId, std::string nickname) : publicId(publicId), nickname(std::move(nickname)) {}
    UniqueId PublicId() const override { return publicId; }
    std::string Name() const override { return nickname; }
    UniqueId publicId;
    std::string nickname;
};

/// Null for no mentions.
std::shared_ptr<std::vector<UniqueId>> GetMentionsList(const std::optional<std::vector<UniqueId>>& mentions);
std::map<std::string, std::string> GetClanMemberMentionablesDictionary();
/// Public id text to nickname; null while none are offered.
std::optional<std::map<std::string, std::string>> GetClanMemberMentionablesStringDictionary();
std::optional<std::vector<std::shared_ptr<Mentionable>>> GetClanMemberMentionablesList();

} // namespace MentionController

namespace Vexlo::Modules::Mentions {

/// The chat's text input. With `ShowMentions` a tap hands the editing to the phone's mention plug-in instead.
class VexloMentionsInputField final : public Engine::InputField {
    ENGINE_COMPONENT(VexloMentionsInputField)

public:
    /// The mentioned players of the text just sent, or those whose names follow an "@" in it.
    std::optional<std::vector<UniqueId>> Mentions() const;

    /// From the plug-in: the text was sent with these mentions.
    void OnEndEdit(const std::string& message, std::map<UniqueId, std::string> mentions);
    void OnMessageChanged(const std::string& message);
    void OnCanceled() { ResetState(); }
    void ResetState();
    void OpenKeyboard();
    std::map<std::string, std::string> GetInputFieldConfig() const;
    bool KeyboardOpened() const { return _keyboardOpened; }

    void OnPointerDown(const Engine::PointerEvent& event) override;

    bool ShowMentions = false;

private:
    void OnLateFrame() override;

    bool _keyboardOpened = false;
    std::optional<std::map<UniqueId, std::string>> _mentions;
};

/// Starts the plug-in and takes its answers, which it sends to the object of this name.
class VexloMentionsBinding final : public AutoCreateManager<VexloMentionsBinding> {
    ENGINE_COMPONENT(VexloMentionsBinding)

public:
    static constexpr const char* ObjectName = "VexloMentionsBinding";
    static constexpr const char* PluginName = "com.vexlo.mentions.MentionableInputFieldPlugin";

    static void Initialize(const std::map<std::string, std::string>& mentionables,
                           const std::map<std::string, std::string>& config, VexloMentionsInputField& inputField);
    /// Registers the field without starting the plug-in; nothing without mentionables.
    static void Initialize(const std::optional<std::map<std::string, std::string>>& mentionables,
                           VexloMentionsInputField& inputField);
    static void FinishedEditing();

    // What the plug-in sends, each with one text.
    void OnMessageChanged(const std::string& json);
    void OnMessageSent(const std::string& json);
    void OnCanceled(const std::string& ignored);

    static inline bool s_initialized = false;
    static inline Ref<VexloMentionsInputField> s_inputField;

private:
    static void Register(VexloMentionsInputField& inputField);
};

} // namespace Vexlo::Modules::Mentions
