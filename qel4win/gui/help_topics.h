// Topics of the program's help file: the contents, the page of the VPA options, and
// the topic that each help context of the error boxes opens.
#pragma once

#include "dataset/messages.h"

namespace qel::help {

// Namespace and folder of the help file inside the collection; a topic such as
// "015options.htm" is the page qthelp://qelwin.help/doc/015options.htm.
inline constexpr const char* kNamespace = "qelwin.help";
inline constexpr const char* kVirtualFolder = "doc";
// The collection file and the help file it registers, beside the program.
inline constexpr const char* kCollectionFileName = "qel4win.qhc";
inline constexpr const char* kHelpFileName = "qel4win.qch";

inline constexpr const char* kContentsTopic = "001contents.htm";
inline constexpr const char* kOptionsTopic = "015options.htm";
// F1 while the main window is active opens the VPA options.
inline constexpr const char* kMainWindowF1Topic = kOptionsTopic;

struct ContextTopic {
    int context;
    const char* topic;  // a page, with the anchor of its section
};

// The Help button of an error box opens the section of the messages page that explains
// the messages of its context.
inline constexpr ContextTopic kContextTopics[] = {
    {kHelpDataFile, "018messages.htm#data-file"},
    {kHelpParameterFile, "018messages.htm#parameter-file"},
    {kHelpDataSet, "018messages.htm#data-set"},
    {kHelpFrequencyData, "018messages.htm#frequency-data"},
    {kHelpParameters, "018messages.htm#parameters"},
    {kHelpTransitionFile, "018messages.htm#transition-file"},
    {kHelpGraphSource, "018messages.htm#graph-source"},
};

// The topic of a help context; the contents for a number that names none.
constexpr const char* topic_for_context(int context) {
    for (const ContextTopic& entry : kContextTopics)
        if (entry.context == context) return entry.topic;
    return kContentsTopic;
}

}  // namespace qel::help
