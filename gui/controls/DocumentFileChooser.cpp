/*
 * Runs one load or save at a time through a FileChooserLauncher, then through question and notice
 * windows added to owner. A save stores its title, extension, writer and done callback and
 * launches the save chooser. It then appends the extension to the choice and writes at once,
 * unless a file of that name exists; in that case the question asks first and alertWindowClosed
 * writes on "Yes". Each successful read or write passes the file's folder to the folder sink
 * before the done callback. Each launch and shown window renews the editor watch, whose callback
 * is abandon.
 */
#include "gui/controls/DocumentFileChooser.h"

#include "gui/controls/PlaceWatch.h"

DocumentFileChooser::DocumentFileChooser (juce::Component& ownerToUse)
    : owner (ownerToUse)
    , launcher (std::make_unique<FileChooserLauncher>())
{
}

DocumentFileChooser::~DocumentFileChooser()
{
    // The watch goes before the launcher, because its callback, abandon, calls into the launcher.
    editorWatch.reset();

    // The chooser goes first: a choice arriving now must find nothing to call.
    launcher.reset();
}

void DocumentFileChooser::abandon()
{
    editorWatch.reset();
    launcher->close();
    // With the target cleared and the question gone, alertWindowClosed has no pending save left to
    // finish.
    saveTarget = juce::File();
    question.reset();
    notice.reset();
}

bool DocumentFileChooser::isOpen() const
{
    const auto shown = [] (const std::unique_ptr<Oru::AlertWindow>& window)
    { return window != nullptr && window->isShown(); };

    // A window that was hidden but is still held does not count as open.
    return launcher->isOpen() || shown (question) || shown (notice);
}

void DocumentFileChooser::watchEditor()
{
    // Watched afresh from each window opened until none is left: the host closing or hiding
    // the editor takes them all away.
    editorWatch = std::make_unique<PlaceWatch> (
        owner, [this]
        { abandon(); },
        nullptr, [this]
        { return isOpen(); });
}

void DocumentFileChooser::setLauncher (std::unique_ptr<FileChooserLauncher> newLauncher)
{
    if (newLauncher != nullptr)
        launcher = std::move (newLauncher);
}

juce::File DocumentFileChooser::withExtension (const juce::File& chosen, const juce::String& extension)
{
    // Example: "take" with ".PXptr" becomes "take.PXptr", while "take.pxptr" is returned unchanged
    // because case is ignored.
    if (chosen.getFileName().endsWithIgnoreCase (extension))
        return chosen;

    return chosen.getSiblingFile (chosen.getFileName() + extension);
}

void DocumentFileChooser::setFolder (FolderSource current, FolderSink remember)
{
    folderSource = std::move (current);
    folderSink = std::move (remember);
}

juce::File DocumentFileChooser::startFolder() const
{
    return folderSource ? folderSource() : juce::File();
}

void DocumentFileChooser::succeeded (const juce::File& file, const Done& done)
{
    // This is reached only after a successful read or write, so a cancel, a "No" or a failure
    // leaves the remembered folder as it was.
    if (folderSink)
        folderSink (file.getParentDirectory());

    if (done)
        done (file);
}

void DocumentFileChooser::save (const juce::String& title, const juce::String& extension, FileAction writer, Done onSaved)
{
    // Drops a question left over from an earlier save, so a late "Yes" to it cannot match.
    question.reset();
    saveTitle = title;
    saveExtension = extension;
    saveWriter = std::move (writer);
    saveDone = std::move (onSaved);
    saveTarget = juce::File();

    launcher->setParentAbove (owner);
    watchEditor();
    launcher->launchForSave (title, startFolder(), "*" + extension, [this] (const juce::File& chosen)
                             { saveChosen (chosen); });
}

void DocumentFileChooser::saveChosen (const juce::File& chosen)
{
    saveTarget = withExtension (chosen, saveExtension);

    // A folder of that name cannot be replaced: the failure is reported without a question.
    if (!saveTarget.existsAsFile())
    {
        write();
        return;
    }

    question = showWindow (Oru::AlertWindow::createQuestionWindow (
        saveTitle, "\"" + saveTarget.getFileName() + "\" already exists. Do you want to replace it?", this));
}

void DocumentFileChooser::write()
{
    const auto target = saveTarget;
    // The target is cleared before the writer runs, so a second "Yes" arriving later finds nothing
    // to write.
    saveTarget = juce::File();

    // A chosen folder name is reported as a failure, and the writer is never called with it.
    if (target.isDirectory() || !saveWriter || !saveWriter (target))
    {
        showNotice (saveTitle, "\"" + target.getFileName() + "\" could not be saved.");
        return;
    }

    succeeded (target, saveDone);
}

void DocumentFileChooser::alertWindowClosed (Oru::AlertWindow* window, int result)
{
    // The window stays until the next question replaces it: it is still returning from this call.
    if (window == question.get() && result == 1 && saveTarget != juce::File())
        write();
}

void DocumentFileChooser::load (const juce::String& title, const juce::String& wildcard, FileAction reader, Done onLoaded)
{
    launcher->setParentAbove (owner);
    watchEditor();
    // The reader and callback travel inside the lambda, so a load keeps no member state that a
    // later save could overwrite.
    launcher->launch (title, startFolder(), wildcard,
                      [this, title, reader = std::move (reader), onLoaded = std::move (onLoaded)] (const juce::File& file)
                      {
                          if (!reader || !reader (file))
                              showNotice (title, "\"" + file.getFileName() + "\" could not be loaded.");
                          else
                              succeeded (file, onLoaded);
                      });
}

void DocumentFileChooser::showNotice (const juce::String& title, const juce::String& message)
{
    auto window = std::make_unique<Oru::AlertWindow>();
    window->setTitle (title);
    window->setMessage (message);
    window->addButton ("OK", 0);
    notice = showWindow (std::move (window));
}

std::unique_ptr<Oru::AlertWindow> DocumentFileChooser::showWindow (std::unique_ptr<Oru::AlertWindow> window)
{
    owner.addChildComponent (*window);
    window->show();
    // The watch is renewed so that its open check now includes this window.
    watchEditor();
    return window;
}
