-- The manuals' pandoc filter, for PDF (LaTeX) and HTML alike:
--
--   * numbered equations: a display equation `$$ ... $$ {#eq:name}` is numbered within
--     its chapter, (3.2), and `@eq:name` refers to it; a display equation without a name
--     is numbered too;
--   * `{{version}}` in the text becomes the program's version (metadata `version`);
--   * `::: {.generated file="NAME.md"}` is replaced by the Markdown file NAME.md of the
--     build's generated folder (metadata `generated-dir`): the validation chapter's tables;
--   * an access key `[L]{.underline}` is underlined in LaTeX without a package;
--   * figures are numbered within their chapter too, and `@fig:name` refers to a figure
--     `![caption](NAME.svg){#fig:name}`; a figure NAME.svg is taken as NAME.pdf for LaTeX.

local latex = FORMAT:match("latex") ~= nil
local version, generated = "", "."
local numbers = {}   -- equation or figure name -> "3.2"

local function text(meta)
  return meta and pandoc.utils.stringify(meta) or nil
end

-- A display equation followed by `{#eq:name}` in the same paragraph: its name.
local function label_after(inlines, i)
  local j = i + 1
  if inlines[j] and inlines[j].t == "Space" then j = j + 1 end
  local s = inlines[j]
  if s and s.t == "Str" then
    local name = s.text:match("^{#(eq:[%w%-_]+)}$")
    if name then return name, j end
  end
  return nil, i
end

local function number_equations(blocks)
  local chapter, count, figures = 0, 0, 0
  local function inlines(list)
    local out, i = pandoc.List(), 1
    while i <= #list do
      local el = list[i]
      if el.t == "Math" and el.mathtype == "DisplayMath" then
        local name, last = label_after(list, i)
        count = count + 1
        local number = chapter .. "." .. count
        if name then numbers[name] = number end
        if latex then
          out:insert(pandoc.RawInline("latex", "\\begin{equation}" ..
            (name and ("\\label{" .. name .. "}") or "") .. el.text .. "\\end{equation}"))
        else
          out:insert(pandoc.Span({el, pandoc.Span({pandoc.Str("(" .. number .. ")")}, {class = "eqno"})},
                                 {id = name or "", class = "equation"}))
        end
        i = last + 1
      else
        out:insert(el)
        i = i + 1
      end
    end
    return out
  end
  for _, block in ipairs(blocks) do
    if block.t == "Header" and block.level == 1 and not block.classes:includes("unnumbered") then
      chapter, count, figures = chapter + 1, 0, 0
    elseif block.t == "Para" and #block.content == 1 and block.content[1].t == "Image" then
      local img = block.content[1]
      figures = figures + 1
      local number = chapter .. "." .. figures
      if img.identifier ~= "" then numbers[img.identifier] = number end
      if not latex then img.caption:insert(1, pandoc.Str("Figure " .. number .. ": ")) end
    elseif block.t == "Para" or block.t == "Plain" then
      block.content = inlines(block.content)
    end
  end
  return blocks
end

local function include_generated(div)
  if not div.classes:includes("generated") then return nil end
  local name = div.attributes.file
  local path = generated .. "/" .. name
  local f = io.open(path, "r")
  if not f then
    error("the generated part " .. path .. " is missing: the validation script did not write it")
  end
  local content = f:read("a")
  f:close()
  return pandoc.read(content, "markdown").blocks
end

local function references(cite)
  local id = cite.citations[1].id
  local figure = id:match("^fig:") ~= nil
  if not (figure or id:match("^eq:")) then return nil end
  local number = numbers[id]
  if not number then error("nothing is named " .. id) end
  if latex then
    return pandoc.RawInline("latex", figure and ("Figure~\\ref{" .. id .. "}") or ("\\eqref{" .. id .. "}"))
  end
  return pandoc.Link({pandoc.Str(figure and ("Figure " .. number) or ("(" .. number .. ")"))}, "#" .. id)
end

local function versioned(s)
  if s.text:find("{{version}}", 1, true) then
    return pandoc.Str((s.text:gsub("{{version}}", version)))
  end
end

-- An access key, `[L]{.underline}`: LaTeX's own \underline, which needs no package.
local function underline(el)
  if not latex then return nil end
  local out = pandoc.List({pandoc.RawInline("latex", "\\underline{")})
  out:extend(el.content)
  out:insert(pandoc.RawInline("latex", "}"))
  return out
end

local function figure(img)
  if latex then img.src = img.src:gsub("%.svg$", ".pdf") end
  return img
end

function Pandoc(doc)
  version = text(doc.meta.version) or version
  generated = text(doc.meta["generated-dir"]) or generated
  doc = doc:walk({Div = include_generated})
  doc = doc:walk({Str = versioned, Image = figure, Underline = underline})
  doc.blocks = number_equations(doc.blocks)
  doc = doc:walk({Cite = references})
  return doc
end
