-- Driven by run_nvim_lsp_test.py: Neovim's own client attached to qor-story --lsp
-- for *.qor files read as Windows-1252. It waits for a diagnostic, follows a link
-- to its marker, renames a marker and writes the file; what it saw goes to the
-- report file. Every step waits for the condition it needs.
local server, story, report_path, new_name = unpack(vim.g.qor_test_args)
local limit_ms = 120000
local report = {}

local function finish(failure)
  report.failure = failure
  local file = assert(io.open(report_path, 'w'))
  file:write(vim.fn.json_encode(report))
  file:close()
  vim.cmd(failure and 'cquit!' or 'qall!')
end

local function wait(what, condition)
  if not vim.wait(limit_ms, condition, 20) then
    error('waited in vain for ' .. what)
  end
end

-- What docs/editors.md gives authors: stories are Windows-1252.
vim.cmd('autocmd BufReadPre *.qor setlocal fileencodings=cp1252')
vim.cmd('autocmd BufRead,BufNewFile *.qor setlocal filetype=qor')
vim.cmd([[autocmd FileType qor lua vim.lsp.buf_attach_client(0, _G.qor_client())]])
local client_id
function _G.qor_client()
  client_id = client_id or vim.lsp.start_client({
    name = 'qor-story',
    cmd = { server, '--lsp' },
    root_dir = vim.fn.fnamemodify(story, ':h'),
  })
  return client_id
end

local ok, err = pcall(function()
  vim.cmd('edit ' .. vim.fn.fnameescape(story))
  report.fileencoding = vim.bo.fileencoding

  wait('a diagnostic', function() return #vim.diagnostic.get(0) > 0 end)
  report.diagnostics = vim.tbl_map(function(d)
    return { line = d.lnum, col = d.col, message = d.message }
  end, vim.diagnostic.get(0))

  -- On the target of "?= Forest", go to its definition.
  local link = vim.fn.search('?= Forest', 'w')
  vim.api.nvim_win_set_cursor(0, { link, vim.fn.col('.') + 4 })
  vim.lsp.buf.definition()
  wait('the jump to the marker', function() return vim.fn.line('.') ~= link end)
  report.definition_line = vim.fn.getline('.')

  -- Rename the marker "Höhle" from its own line.
  local marker = vim.fn.search('^\\$\\$H', 'w')
  vim.api.nvim_win_set_cursor(0, { marker, 3 })
  vim.lsp.buf.rename(new_name)
  wait('the rename', function() return vim.fn.getline(marker) == '$$' .. new_name end)
  vim.cmd('write')
  report.written = true
end)
finish(not ok and tostring(err) or nil)
