import { useState, type ComponentProps } from 'react'
import { useTranslation } from 'react-i18next'
import { Eye, EyeOff } from 'lucide-react'
import { Input } from '../ui/input'

export interface PasswordInputProps extends Omit<ComponentProps<'input'>, 'type'> {
  /** Controlled visibility, for fields shown or hidden together; uncontrolled when absent. */
  visible?: boolean
  onVisibleChange?: (visible: boolean) => void
  /** Whether this field carries the eye button. */
  withToggle?: boolean
}

export function PasswordInput({ visible, onVisibleChange, withToggle = true, ...props }: PasswordInputProps) {
  const { t } = useTranslation()
  const [ownVisible, setOwnVisible] = useState(false)
  const shown = visible ?? ownVisible
  const toggle = () => (onVisibleChange ? onVisibleChange(!shown) : setOwnVisible(!shown))
  return (
    <div className="relative">
      <Input {...props} type={shown ? 'text' : 'password'} className="pr-10" />
      {withToggle ? (
        <button
          type="button"
          onClick={toggle}
          aria-label={shown ? t('auth.hidePassword') : t('auth.showPassword')}
          className="absolute inset-y-0 right-0 flex w-10 items-center justify-center text-muted-foreground hover:text-foreground"
        >
          {shown ? <EyeOff className="size-4" /> : <Eye className="size-4" />}
        </button>
      ) : null}
    </div>
  )
}
