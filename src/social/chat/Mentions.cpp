/*
 * Hands the editing of a chat text to the mention plug-in and takes its answers back. With
 * ShowMentions a tap reaches OpenKeyboard, which registers the field with the binding and starts
 * the plug-in; the binding's handlers then parse each answer and pass it to the registered field.
 * One field at a time is held in a static, and sending or cancelling releases it.
 */
#include "social/chat/Mentions.h"

#include "base/Fields.h"
#include "base/JsonMapping.h"
#include "base/Log.h"
#include "base/Text.h"
#include "platform/plugins/PluginClass.h"

namespace MentionController {

std::shared_ptr<std::vector<UniqueId>> GetMentionsList(const std::optional<std::vector<UniqueId>>& mentions) {
    // An empty list counts as none, just like a missing one.
    if (!mentions || mentions->empty()) return nullptr;
    return std::make_shared<std::vector<UniqueId>>(*mentions);
}

std::map<std::string, std::string> GetClanMemberMentionablesDictionary() {
    // An empty map still lets the plug-in start, whereas the null of the string form below ends
    // the search by name in Mentions.
    return {};
}

std::optional<std::map<std::string, std::string>> GetClanMemberMentionablesStringDictionary() {
    return std::nullopt;
}

std::optional<std::vector<std::shared_ptr<Mentionable>>> GetClanMemberMentionablesList() {
    return std::nullopt;
}

} // namespace MentionController

namespace Vexlo::Modules::Mentions {

namespace {

// What the plug-in's JSON is read into, both while typing and on sending. While typing, only the
// message is used.
struct MentionsWrapper {
    DESCRIBED(MentionsWrapper)
    std::string message;
    std::map<UniqueId, std::string> mentions;
};
DESCRIBE(MentionsWrapper, FIELDS(message, mentions))

} // namespace

DESCRIBE(VexloMentionsInputField, FIELD_AS(ShowMentions, "showMentions"))
DESCRIBE(VexloMentionsBinding, ADDED_BY_CODE, METHODS(OnMessageChanged, OnMessageSent, OnCanceled))

std::optional<std::vector<UniqueId>> VexloMentionsInputField::Mentions() const {
    std::vector<UniqueId> ids;
    // Mentions that came with the sent text take precedence; the text is searched for names only
    // without them.
    if (_mentions && !_mentions->empty()) {
        for (const auto& [id, name] : *_mentions) ids.push_back(id);
        return ids;
    }
    const auto known = MentionController::GetClanMemberMentionablesStringDictionary();
    if (!known) return std::nullopt;
    for (const auto& [id, name] : *known)
        if (Text::Contains(Text(), "@" + name))
            if (const auto parsed = UniqueId::TryParse(id)) ids.push_back(*parsed);
    if (ids.empty()) return std::nullopt;
    return ids;
}

void VexloMentionsInputField::OnEndEdit(const std::string& message, std::map<UniqueId, std::string> mentions) {
    _mentions = std::move(mentions);
    SetText(message);
    // The screen's listeners read `Mentions` while this runs.
    onEndEdit.Raise(message);
    // Only after the listeners have run: this clears the text and mentions they read, and lets the
    // next tap open the keyboard again.
    ResetState();
}

void VexloMentionsInputField::OnMessageChanged(const std::string& message) {
    SetText(message);
}

void VexloMentionsInputField::ResetState() {
    SetText({});
    _mentions.reset();
    _keyboardOpened = false;
}

std::map<std::string, std::string> VexloMentionsInputField::GetInputFieldConfig() const {
    return {{"characterLimit", std::to_string(CharacterLimit())}};
}

void VexloMentionsInputField::OpenKeyboard() {
    if (_keyboardOpened) return;
    // Set before the start, because a failed start calls ResetState to clear it. Set afterwards,
    // it would stay true and the field would ignore further taps.
    _keyboardOpened = true;
    VexloMentionsBinding::Initialize(MentionController::GetClanMemberMentionablesDictionary(), GetInputFieldConfig(),
                                     *this);
}

void VexloMentionsInputField::OnPointerDown(const Engine::PointerEvent& event) {
    if (ShowMentions)
        OpenKeyboard();
    else
        InputField::OnPointerDown(event);
}

void VexloMentionsInputField::OnLateFrame() {
    // The plug-in has the keyboard while it edits.
    if (!ShowMentions) InputField::OnLateFrame();
}

void VexloMentionsBinding::Register(VexloMentionsInputField& inputField) {
    Instance()->GetObject().SetName(ObjectName);
    // A field that is already registered stays; FinishedEditing or a failed start makes room for
    // the next.
    if (!s_inputField)
        s_inputField = Ref<VexloMentionsInputField>::FromHandle(inputField.GetHandle());
    else
        Log::Warning("Shouldnt call initialize twice for mentionable inputfield before closing it");
}

void VexloMentionsBinding::Initialize(const std::optional<std::map<std::string, std::string>>& mentionables,
                                      VexloMentionsInputField& inputField) {
    if (!mentionables) return Log::Warning("VexloMentionsBinding needs a mentionable dictionaries");
    Register(inputField);
}

void VexloMentionsBinding::Initialize(const std::map<std::string, std::string>& mentionables,
                                      const std::map<std::string, std::string>& config,
                                      VexloMentionsInputField& inputField) {
    Register(inputField);
    try {
        Platform::PluginClass(PluginName).Call("start", ObjectName, ToJson(mentionables), ToJson(config));
        // Reached only if the call threw nothing. Until then the handlers below drop whatever
        // arrives.
        s_initialized = true;
    } catch (const std::exception& failure) {
        Log::Warning("The mention plug-in did not start: {}", failure.what());
        // The field is reset while the reference still exists, then let go, so that the next tap
        // can register and start again.
        s_inputField->ResetState();
        s_inputField = nullptr;
    }
}

void VexloMentionsBinding::FinishedEditing() {
    // Nothing to release unless the plug-in was started for a field.
    if (!s_initialized || !s_inputField) return;
    s_inputField = nullptr;
    s_initialized = false;
}

void VexloMentionsBinding::OnMessageChanged(const std::string& json) {
    if (!s_initialized || !s_inputField) return;
    try {
        s_inputField->OnMessageChanged(FromJson<MentionsWrapper>(Json::Parse(json)).message);
    } catch (const std::exception& failure) {
        // A text that cannot be parsed is logged, and the field keeps the one it had.
        Log::Warning("The mention plug-in sent {}: {}", json, failure.what());
    }
}

void VexloMentionsBinding::OnMessageSent(const std::string& json) {
    Log::Info("Mentions sent {}", json);
    if (!s_initialized || !s_inputField) return;
    try {
        auto wrapper = FromJson<MentionsWrapper>(Json::Parse(json));
        s_inputField->OnEndEdit(wrapper.message, std::move(wrapper.mentions));
    } catch (const std::exception& failure) {
        // The field must open again at the next tap.
        Log::Warning("The mention plug-in sent {}: {}", json, failure.what());
        s_inputField->ResetState();
    }
    // Runs after a failure as well, so the field is released either way.
    FinishedEditing();
}

void VexloMentionsBinding::OnCanceled(const std::string&) {
    if (!s_initialized || !s_inputField) return;
    // The reset comes first, since FinishedEditing drops the reference it needs.
    s_inputField->ResetState();
    FinishedEditing();
}

} // namespace Vexlo::Modules::Mentions
